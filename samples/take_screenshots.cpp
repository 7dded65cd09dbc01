// take_screenshots.cpp — opens the sample level in the real editor and saves the
// README's pictures: the whole frame, the preview in the PlayStation Look, the Level
// Check window with a floor's visible set shaded in the top view, and the export
// statistics box.
//
// Usage (from the folder holding tims/ and samples/courtyard.map):
//   take_screenshots OUTDIR
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "base/host.h"
#include "document/map_document.h"
#include "levelcheck/level_check_window.h"
#include "preview/preview_widget.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/menu_commands.h"
#include "shell/qt_host.h"
#include "shell/start_up.h"
#include "shell/title_and_menu.h"
#include "textures/texture_library.h"
#include "ui/current_texture.h"

namespace {
QString outDir;

QString ChooseSampleLevel(const FileChooserRequest&) { return "samples/courtyard.map"; }

void Settle(int ms) {
    QTimer t;
    t.start(ms);
    while (t.isActive() && t.remainingTime() > 0) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Grabs the export statistics box while it is open, then closes it.
void GrabStatisticsBoxSoon() {
    QTimer::singleShot(500, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            GrabStatisticsBoxSoon();
            return;
        }
        box->grab().save(outDir + "/export-statistics.png");
        if (auto* messageBox = qobject_cast<QMessageBox*>(box)) messageBox->accept();
    });
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: take_screenshots OUTDIR\n");
        return 2;
    }
    outDir = argv[1];
    QtHost host;
    SetHost(&host);
    MainFrame* frame = StartEditor();
    frame->setGeometry(0, 0, 1280, 1000);
    Settle(500);

    RunFileChooser = ChooseSampleLevel;
    RunCommand(IDM_OPEN);
    SetCurrentTexture(0);
    SetStatusText("Ready");
    UpdateViews(VIEWS_MAP, VIEWS_LATER_THEN_NOW);
    UpdateMenuAndTitle();
    Settle(1500);
    // The screen as the user sees it (the GL views are drawn into the X window).
    frame->screen()->grabWindow(0).copy(frame->geometry()).save(outDir + "/editor.png");

    // The preview's window as the console would draw the same view.
    QWidget* preview = hPreviewWnd;
    SetPsxLook(true);
    Settle(1000);
    QRect previewRect(preview->mapTo(frame, QPoint(0, 0)) + frame->geometry().topLeft(), preview->size());
    frame->screen()->grabWindow(0).copy(previewRect).save(outDir + "/psx-look.png");
    SetPsxLook(false);
    Settle(300);

    // The Level Check window over the frame: one wall left untextured for a finding to
    // show, and the visible set of a floor in the middle of the courtyard shaded.
    ActiveWalls()[0].textureState = TEXTURE_STATE_UNTEXTURED;
    doc.selection[0] = {SELECT_FLOOR, doc.numFloors / 2};
    doc.numSelected = 1;
    UpdateViews(VIEWS_MAP, VIEWS_LATER_THEN_NOW);
    UpdateMenuAndTitle();
    RunCommand(IDM_CHECK_LEVEL);
    if (LevelCheckWindow* check = LevelCheckWindowOfFrame()) {
        check->move(frame->geometry().topLeft() + QPoint(frame->width() - check->width() - 40, 420));
        check->VisibleSetBox()->setChecked(true);
        Settle(1000);
        frame->screen()->grabWindow(0).copy(frame->geometry()).save(outDir + "/level-check.png");
        check->close();
    }
    ActiveWalls()[0].textureState = TEXTURE_STATE_TEXTURED;
    doc.numSelected = 0;
    UpdateMenuAndTitle();

    GrabStatisticsBoxSoon();
    RunCommand(IDM_EXPORT_PSX);
    frame->close();
    return 0;
}
