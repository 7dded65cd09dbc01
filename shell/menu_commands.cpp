// menu_commands.cpp — the frame's menu items and the table of commands they run.
#include "shell/menu_commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <string>

#include "base/host.h"
#include "document/map_document.h"
#include "preview/preview_camera.h"
#include "preview/preview_widget.h"
#include "shell/app_globals.h"
#include "shell/file_choosers.h"
#include "shell/info_dialogs.h"
#include "shell/level_check_views.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "shell/settings_dialog.h"
#include "shell/undo_commands.h"
#include "document/map_edits.h"
#include "ui/editing_state.h"

#include "document/selection.h"
#include "export/psx_export.h"

namespace {

// "Refresh": repaint the views at once, then title and menu marks.
void Refresh() {
    RefreshViews(true);
    UpdateMenuAndTitle();
}

void SetRenderMode(int32_t mode) {
    doc.RenderMode = mode;
    if (hPreviewWnd) static_cast<QWidget*>(hPreviewWnd)->update();
    UpdateMenuAndTitle();
}

void TogglePsxLook() {
    SetPsxLook(!PreviewPsxLook);
}

void SetMoveSpeed(int which) {
    doc.moveSpeed = MOVE_SPEEDS[which];
    UpdateMenuAndTitle();
}

// After a complete export the status line names both files; after a refused or
// failed one it says that the export did not complete.
void ExportToPsx() {
    const std::string path = ExportPath();
    if (ExportPsx(path.c_str())) {
        const std::string text = "Exported " + path + " and " + TexturesInUsePath(path.c_str());
        SetStatusText(text.c_str());
    } else {
        SetStatusText("Export to Psx did not complete");
    }
}

void CloseFrame() {
    if (hMainWnd) static_cast<QWidget*>(hMainWnd)->close();
}

// The same as double-clicking the chosen thumbnail in the texture browser.
void AssignToSelection() {
    bool assigned = false;
    if (EditAssignTexture(CurrentTexture, false, &assigned)) UpdateViews(VIEW_TITLE, VIEWS_NOW);
    if (assigned) Refresh();
}

// File > New and Edit > Delete Selected Polygons, each one step.
void NewMapStep() {
    if (EditNew()) UpdateViews(VIEW_TITLE, VIEWS_NOW);
}
void DeleteSelectedStep() {
    if (EditDeletePolygons()) UpdateViews(VIEW_TITLE, VIEWS_NOW);
}

void ShowGlInfo() {
    ShowGlInfoDialog(hMainWnd);
}
void ShowAbout() {
    ShowAboutDialog(hMainWnd);
}

struct MenuCommand {
    int id;
    const char* text;
    void (*operation)();
    bool refresh; // RefreshViews(true) and UpdateMenuAndTitle() after the operation
};

const MenuCommand COMMANDS[] = {
    {IDM_NEW, "New", NewMapStep, true},
    {IDM_OPEN, "Open", OpenMapCommand, false},
    {IDM_SAVE, "Save", SaveMapCommand, false},
    {IDM_EXPORT_PSX, "Export to Psx", ExportToPsx, false},
    {IDM_EXIT, "Exit", CloseFrame, false},
    {IDM_SELECT_ALL_FLOORS, "Select All Floors", SelectAllFloors, true},
    {IDM_SELECT_ALL_WALLS, "Select All Walls", SelectAllWalls, true},
    {IDM_SELECT_ALL_TRIANGLES, "Select All Triangles", SelectAllTriangles, true},
    {IDM_SELECT_ALL_UNTEXTURED, "Select All Untextured", SelectAllUntextured, true},
    {IDM_SELECT_UNTEXTURED_FLOORS, "Select All Untextured Floors", SelectUntexturedFloors, true},
    {IDM_SELECT_UNTEXTURED_WALLS, "Select All Untextured Walls", SelectUntexturedWalls, true},
    {IDM_SELECT_UNTEXTURED_TRIANGLES, "Select All Untextured Triangles", SelectUntexturedTriangles, true},
    {IDM_UNSELECT_ALL, "Unselect All", UnselectAll, true},
    {IDM_INVERT_SELECTION, "Invert Selection", InvertSelection, true},
    {IDM_DELETE_SELECTED, "Delete Selected Polygons", DeleteSelectedStep, true},
    {IDM_IMPORT, "Import", ImportTexture, false},
    {IDM_ASSIGN_TO_SELECTION, "Assign to selection", AssignToSelection, false},
    {IDM_WIREFRAME, "Wireframe", [] { SetRenderMode(RENDER_WIREFRAME); }, false},
    {IDM_TEXTURED_TILES, "Textured Tiles", [] { SetRenderMode(RENDER_TEXTURED); }, false},
    {IDM_SOLID_FILL, "Solid Fill", [] { SetRenderMode(RENDER_SOLID); }, false},
    {IDM_MOVE_SPEED_1, "Move Speed 1", [] { SetMoveSpeed(0); }, false},
    {IDM_MOVE_SPEED_2, "Move Speed 2", [] { SetMoveSpeed(1); }, false},
    {IDM_MOVE_SPEED_3, "Move Speed 3", [] { SetMoveSpeed(2); }, false},
    {IDM_MOVE_SPEED_4, "Move Speed 4", [] { SetMoveSpeed(3); }, false},
    {IDM_MOVE_SPEED_5, "Move Speed 5", [] { SetMoveSpeed(4); }, false},
    {IDM_RESET_CAMERA, "Reset Camera", ResetPreviewCamera, false},
    {IDM_PSX_LOOK, "PlayStation Look", TogglePsxLook, false},
    {IDM_OPENGL_INFO, "OpenGL Info", ShowGlInfo, false},
    {IDM_ABOUT, "About", ShowAbout, false},
    {IDM_SETTINGS, "Settings…", ShowSettingsDialog, false},
    {IDM_CHECK_LEVEL, "Check Level…", ShowLevelCheckWindow, false},
    {IDM_UNDO, "Undo", UndoCommand, false},
    {IDM_REDO, "Redo", RedoCommand, false},
};

const MenuCommand* FindCommand(int id) {
    for (const MenuCommand& command : COMMANDS)
        if (command.id == id) return &command;
    return nullptr;
}

// The popups in order; 0 stands for a separator.
struct Popup {
    const char* title;
    int items[20];
    int count;
};

const Popup POPUPS[] = {
    {"File", {IDM_NEW, IDM_OPEN, 0, IDM_SAVE, IDM_EXPORT_PSX, 0, IDM_EXIT}, 7},
    {"&Edit",
     {IDM_SELECT_ALL_FLOORS, IDM_SELECT_ALL_WALLS, IDM_SELECT_ALL_TRIANGLES, 0, IDM_SELECT_ALL_UNTEXTURED,
      IDM_SELECT_UNTEXTURED_FLOORS, IDM_SELECT_UNTEXTURED_WALLS, IDM_SELECT_UNTEXTURED_TRIANGLES, 0,
      IDM_UNSELECT_ALL, 0, IDM_INVERT_SELECTION, 0, IDM_DELETE_SELECTED, 0, IDM_UNDO, IDM_REDO},
     17},
    {"Texture", {IDM_IMPORT, IDM_ASSIGN_TO_SELECTION}, 2},
    {"&Preview",
     {IDM_WIREFRAME, IDM_TEXTURED_TILES, IDM_SOLID_FILL, 0, IDM_MOVE_SPEED_1, IDM_MOVE_SPEED_2,
      IDM_MOVE_SPEED_3, IDM_MOVE_SPEED_4, IDM_MOVE_SPEED_5, 0, IDM_RESET_CAMERA, 0, IDM_PSX_LOOK},
     13},
    {"&Tools", {IDM_SETTINGS, 0, IDM_CHECK_LEVEL}, 3},
    {"Help", {IDM_OPENGL_INFO, IDM_ABOUT}, 2},
};

bool IsCheckable(int id) {
    return id == IDM_WIREFRAME || id == IDM_TEXTURED_TILES || id == IDM_SOLID_FILL ||
           (id >= IDM_MOVE_SPEED_1 && id <= IDM_MOVE_SPEED_5) || id == IDM_PSX_LOOK;
}

} // namespace

void BuildFrameMenu(QMenuBar* bar) {
    for (const Popup& popup : POPUPS) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(popup.title));
        for (int i = 0; i < popup.count; ++i) {
            int id = popup.items[i];
            if (id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(FindCommand(id)->text));
            action->setData(id);
            action->setCheckable(IsCheckable(id));
            action->setShortcuts(CommandKeys(id));
            QObject::connect(action, &QAction::triggered, [id] { RunCommand(id); });
        }
    }
}

void SetPsxLook(bool on) {
    PreviewPsxLook = on;
    if (!WritePsxLookSetting(on)) {
        std::string text = "The PlayStation Look setting could not be saved to \"" + UserSettingsFile() +
                           "\".\nIt holds until the editor is closed.";
        HostMessageBox(text.c_str(), "Settings", true, ICON_WARNING);
    }
    if (hPreviewWnd) static_cast<QWidget*>(hPreviewWnd)->update();
    UpdateMenuAndTitle();
}

void RunCommand(int id) {
    const MenuCommand* command = FindCommand(id);
    if (!command) return;
    command->operation();
    if (command->refresh) Refresh();
}
