// load_progress.cpp — the "Loading Map" window: a progress bar from 0 to 100, the
// current step's caption and two copies of the editor's icon.
#include "shell/load_progress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "shell/frame_views.h"
#include "ui/bitmaps.h"
#include "ui/dialog_units.h"
#include "ui/view_host.h"

LoadProgressWindow::LoadProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Loading Map");
    setModal(false);
    const QSize base = DialogBaseUnits(font());
    setFixedSize(DialogRect(base, 0, 0, 186, 60).size());
    QPixmap icon = EditorIcon().pixmap(32, 32);
    for (int x : {7, 154}) {
        QLabel* picture = new QLabel(this);
        picture->setPixmap(icon);
        picture->setGeometry(QRect(DialogRect(base, x, 7, 25, 20).topLeft(), QSize(32, 32)));
    }
    caption_ = new QLabel("PLEASE WAIT...", this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setGeometry(DialogRect(base, 36, 12, 114, 10));
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setGeometry(DialogRect(base, 7, 36, 172, 12));
}

void LoadProgressWindow::Open() {
    move(FrameClientRect().topLeft());
    show();
    CentreOnFrame(this);
    repaint();
    // Let the window be mapped and painted once; the load itself dispatches nothing.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void LoadProgressWindow::Step(const char* caption, int advance) {
    if (caption) caption_->setText(QString::fromLatin1(caption));
    bar_->setValue(qMin(bar_->value() + advance, bar_->maximum()));
    // Painted at once: no events are dispatched while the document is half loaded.
    repaint();
}

int LoadProgressWindow::Progress() const {
    return bar_->value();
}

QString LoadProgressWindow::Caption() const {
    return caption_->text();
}

void LoadProgressStep(void* context, const char* caption, int advance) {
    static_cast<LoadProgressWindow*>(context)->Step(caption, advance);
}
