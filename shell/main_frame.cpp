// main_frame.cpp — the main frame: its stone desk, child windows, menu items, status
// line and autosave timer.
#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <ctime>

#include "shell/autosave.h"
#include "ui/bitmaps.h"

namespace {
// Set by the MainFrame constructor and cleared by its destructor only while it still points at
// that frame's label, so ShowStatusInFrame does nothing before a frame exists or after it is gone.
QLabel* statusLabel = nullptr; // the label showing the status text inside the status bar
} // namespace

FrameDesk::FrameDesk(QWidget* parent) : QMdiArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void FrameDesk::paintEvent(QPaintEvent*) {
    // Columns every 80 pixels, rows every 79: consecutive rows overlap by one row.
    if (stone_.isNull()) stone_ = QPixmap::fromImage(StoneBitmap());
    // QMdiArea is a scroll area, so the tiles are painted on its viewport, where its contents are
    // shown.
    QPainter painter(viewport());
    for (int y = 0; y < viewport()->height(); y += STONE_ROW_STEP)
        for (int x = 0; x < viewport()->width(); x += STONE_SIZE)
            painter.drawPixmap(x, y, stone_);
}

void FrameDesk::resizeEvent(QResizeEvent* event) {
    // The base class resizes first, so the layout hook sees the new size; before the desk sits in
    // a MainFrame the cast fails and no hook runs.
    QMdiArea::resizeEvent(event);
    if (auto* frame = qobject_cast<MainFrame*>(window())) frame->DeskResized();
}

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Map Edit");
    setWindowIcon(EditorIcon());
    desk_ = new FrameDesk(this);
    setCentralWidget(desk_);
    statusLabel_ = new QLabel(this);
    statusBar()->addWidget(statusLabel_, 1);
    statusLabel = statusLabel_;
}

void MainFrame::ShowTextureFolderNote(const QString& text) {
    // Made at the first call, so the permanent field is added to the status bar once; an empty
    // text only hides it.
    if (!textureFolderField_) {
        textureFolderField_ = new QLabel(this);
        statusBar()->addPermanentWidget(textureFolderField_);
    }
    textureFolderField_->setText(text);
    textureFolderField_->setVisible(!text.isEmpty());
}

void MainFrame::AddMapStateField(const QString& text) {
    mapStateField_ = new QLabel(text, this);
    statusBar()->addPermanentWidget(mapStateField_);
}

void MainFrame::StartAutosave() {
    autosaveTimer_.setInterval(AUTOSAVE_PERIOD_MS);
    connect(&autosaveTimer_, &QTimer::timeout, [] { Autosave(); });
    autosaveTimer_.start();
}

void MainFrame::DeskResized() {
    if (deskResized_) deskResized_(this);
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // The close is refused only when asking is on, a hook is set and it answers false; otherwise
    // the autosave is written before the base class accepts the close.
    if (askBeforeClosing_ && mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    AutosaveOnClose();
    QMainWindow::closeEvent(event);
}

void MainFrame::CloseWithoutAsking() {
    // The flag is off only for the duration of close(), so closeEvent skips the question; a later
    // ordinary close asks again.
    askBeforeClosing_ = false;
    close();
    askBeforeClosing_ = true;
}

MainFrame::~MainFrame() {
    // Stopped first so that no autosave timeout fires while the frame is being torn down.
    autosaveTimer_.stop();
    if (statusLabel == statusLabel_) statusLabel = nullptr;
    if (destroyed_) destroyed_(this);
}

QMdiSubWindow* MainFrame::ChildWindowOf(QWidget* widget) const {
    // A view may sit inside a widget of its own (the browser with its scroll bar).
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(w)) return child->mdiArea() == desk_ ? child : nullptr;
    return nullptr;
}

QMdiSubWindow* MainFrame::AddChildWindow(QWidget* widget, const QString& caption) {
    // Caption and sizing border, no system menu and no minimise or maximise buttons.
    QMdiSubWindow* child =
        desk_->addSubWindow(widget, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    child->setWindowTitle(caption);
    child->setOption(QMdiSubWindow::RubberBandResize, false);
    return child;
}

QAction* MainFrame::CommandAction(int id) const {
    for (QAction* popup : menuBar()->actions()) {
        if (!popup->menu()) continue;
        // Only items directly inside each top-level popup are searched, matched on the int id
        // stored in their data.
        for (QAction* item : popup->menu()->actions())
            if (!item->isSeparator() && item->data().toInt() == id) return item;
    }
    return nullptr;
}

void ShowStatusInFrame(const char* text) {
    if (statusLabel) {
        statusLabel->setText(QString::fromLocal8Bit(text));
        statusLabel->update();
    }
}
