// start_up.cpp — the editor's start-up: the frame put together from the shell's parts.
#include "shell/start_up.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <ctime>
#include <string>

#include "document/map_document.h"
#include "document/walls.h"
#include "shell/autosave.h"
#include "shell/controls_window.h"
#include "shell/file_choosers.h"
#include "shell/frame_views.h"
#include "shell/key_settings.h"
#include "shell/layout.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/map_file_commands.h"
#include "shell/menu_commands.h"
#include "shell/settings.h"
#include "shell/texture_watch.h"
#include "shell/title_and_menu.h"
#include "shell/undo_commands.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"
#include "topview/pointer_field.h"
#include "topview/screen_to_world.h"
#include "ui/editing_state.h"
#include "ui/key_bindings.h"
#include "ui/select_tool.h"

namespace {

// The frame: status line with its permanent fields, menu, frame-wide keys, the
// texture library, the child windows and the autosave timer.
MainFrame* MakeFrame() {
    MainFrame* frame = new MainFrame;
    frame->SetDeskResized([](MainFrame* resized) { LayoutChildWindows(resized); });
    frame->SetDestroyed(ForgetFrameWindows);
    frame->SetMayClose(MayCloseFrame); // "Save changes to NAME?" on unsaved work
    AddLevelCheckField(frame->statusBar());
    frame->ShowTextureFolderNote(QString());
    frame->AddMapStateField(MapStateText());
    frame->statusBar()->addPermanentWidget(PointerField(frame));
    BuildFrameMenu(frame->menuBar());
    InstallFrameWideKeys(frame);

    ScanTextureDirectory(TextureDirectory);
    CreateChildWindows(frame);
    // An empty library is allowed, but the user must learn why the browser is empty:
    // the status line says it, and a field that the views' messages leave alone.
    std::string problem = TextureFolderProblem();
    if (!problem.empty()) SetStatusText(problem.c_str());
    frame->ShowTextureFolderNote(QString::fromLocal8Bit(problem.c_str()));
    ResetWallBanks();
    frame->StartAutosave();
    WatchTextureFiles(frame);
    return frame;
}

} // namespace

MainFrame* StartEditor() {
    InstallFrameViewHost();
    SetTitleRefresh(UpdateMenuAndTitle);
    SetAutosaveMapFile(MapFilePath); // the note beside the autosave names the map
    SetApplicationNames();
    ReadSettingsAtStartUp();
    ReadKeySettings();
    SetKeysShown([] {
        ShowMenuKeys();
        RefreshControlsWindow();
    });
    SeedRandom(static_cast<unsigned>(std::time(nullptr)));
    MainFrame* frame = MakeFrame();
    hMainWnd = frame;
    ShowMenuKeys(); // the views' commands take their keys in their views
    // Without a window manager "maximised" alone leaves the default size; start from
    // the whole screen so the frame fills it on any desktop.
    if (QScreen* screen = frame->screen()) frame->setGeometry(screen->availableGeometry());
    frame->showMaximized();
    if (QWidget* toolbox = CreateToolbox(nullptr)) {
        QMdiSubWindow* child = frame->AddChildWindow(toolbox, toolbox->windowTitle());
        child->adjustSize();
        child->show();
    }
    LayoutChildWindows(frame);
    UpdateMenuAndTitle();
    return frame;
}
