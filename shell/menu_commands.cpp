// menu_commands.cpp — the frame's menu items and the table of commands they run.
#include "shell/menu_commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "document/map_document.h"
#include "preview/preview_widget.h"
#include "shell/app_globals.h"
#include "shell/file_choosers.h"
#include "shell/info_dialogs.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "textures/current_texture.h"
#include "textures/texture_assign.h"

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

void SetMoveSpeed(int which) {
    doc.moveSpeed = MOVE_SPEEDS[which];
    UpdateMenuAndTitle();
}

struct MenuCommand {
    int id;
    const char* text;
    void (*handler)();
};

const MenuCommand COMMANDS[] = {
    {IDM_NEW, "New", [] { NewMap(); Refresh(); }},
    {IDM_OPEN, "Open", OpenMapCommand},
    {IDM_SAVE, "Save", SaveMapCommand},
    {IDM_EXPORT_PSX, "Export to Psx", [] { ExportPsx(ExportPath().c_str()); }},
    {IDM_EXIT, "Exit", [] { if (hMainWnd) static_cast<QWidget*>(hMainWnd)->close(); }},
    {IDM_SELECT_ALL_FLOORS, "Select All Floors", [] { SelectAllFloors(); Refresh(); }},
    {IDM_SELECT_ALL_WALLS, "Select All Walls", [] { SelectAllWalls(); Refresh(); }},
    {IDM_SELECT_ALL_TRIANGLES, "Select All Triangles", [] { SelectAllTriangles(); Refresh(); }},
    {IDM_SELECT_ALL_UNTEXTURED, "Select All Untextured", [] { SelectAllUntextured(); Refresh(); }},
    {IDM_SELECT_UNTEXTURED_FLOORS, "Select All Untextured Floors", [] { SelectUntexturedFloors(); Refresh(); }},
    {IDM_SELECT_UNTEXTURED_WALLS, "Select All Untextured Walls", [] { SelectUntexturedWalls(); Refresh(); }},
    {IDM_SELECT_UNTEXTURED_TRIANGLES, "Select All Untextured Triangles",
     [] { SelectUntexturedTriangles(); Refresh(); }},
    {IDM_UNSELECT_ALL, "Unselect All", [] { UnselectAll(); Refresh(); }},
    {IDM_INVERT_SELECTION, "Invert Selection", [] { InvertSelection(); Refresh(); }},
    {IDM_DELETE_SELECTED, "Delete Selected Polygons", [] { DeleteSelectedFloors(); Refresh(); }},
    {IDM_IMPORT, "Import", ImportTexture},
    // The same as double-clicking the chosen thumbnail in the texture browser.
    {IDM_ASSIGN_TO_SELECTION, "Assign to selection", [] { if (AssignTexture(CurrentTexture, false)) Refresh(); }},
    {IDM_WIREFRAME, "Wireframe", [] { SetRenderMode(RENDER_WIREFRAME); }},
    {IDM_TEXTURED_TILES, "Textured Tiles", [] { SetRenderMode(RENDER_TEXTURED); }},
    {IDM_SOLID_FILL, "Solid Fill", [] { SetRenderMode(RENDER_SOLID); }},
    {IDM_MOVE_SPEED_1, "Move Speed 1", [] { SetMoveSpeed(0); }},
    {IDM_MOVE_SPEED_2, "Move Speed 2", [] { SetMoveSpeed(1); }},
    {IDM_MOVE_SPEED_3, "Move Speed 3", [] { SetMoveSpeed(2); }},
    {IDM_MOVE_SPEED_4, "Move Speed 4", [] { SetMoveSpeed(3); }},
    {IDM_MOVE_SPEED_5, "Move Speed 5", [] { SetMoveSpeed(4); }},
    {IDM_RESET_CAMERA, "Reset Camera", ResetPreviewCamera},
    {IDM_OPENGL_INFO, "OpenGL Info", [] { ShowGlInfoDialog(hMainWnd); }},
    {IDM_ABOUT, "About", [] { ShowAboutDialog(hMainWnd); }},
};

const MenuCommand* FindCommand(int id) {
    for (const MenuCommand& command : COMMANDS)
        if (command.id == id) return &command;
    return nullptr;
}

// The popups in order; 0 stands for a separator.
struct Popup {
    const char* title;
    int items[16];
    int count;
};

const Popup POPUPS[] = {
    {"File", {IDM_NEW, IDM_OPEN, 0, IDM_SAVE, IDM_EXPORT_PSX, 0, IDM_EXIT}, 7},
    {"&Edit",
     {IDM_SELECT_ALL_FLOORS, IDM_SELECT_ALL_WALLS, IDM_SELECT_ALL_TRIANGLES, 0, IDM_SELECT_ALL_UNTEXTURED,
      IDM_SELECT_UNTEXTURED_FLOORS, IDM_SELECT_UNTEXTURED_WALLS, IDM_SELECT_UNTEXTURED_TRIANGLES, 0,
      IDM_UNSELECT_ALL, 0, IDM_INVERT_SELECTION, 0, IDM_DELETE_SELECTED},
     14},
    {"Texture", {IDM_IMPORT, IDM_ASSIGN_TO_SELECTION}, 2},
    {"&Preview",
     {IDM_WIREFRAME, IDM_TEXTURED_TILES, IDM_SOLID_FILL, 0, IDM_MOVE_SPEED_1, IDM_MOVE_SPEED_2, IDM_MOVE_SPEED_3,
      IDM_MOVE_SPEED_4, IDM_MOVE_SPEED_5, 0, IDM_RESET_CAMERA},
     11},
    {"Help", {IDM_OPENGL_INFO, IDM_ABOUT}, 2},
};

bool IsCheckable(int id) {
    return id == IDM_WIREFRAME || id == IDM_TEXTURED_TILES || id == IDM_SOLID_FILL ||
           (id >= IDM_MOVE_SPEED_1 && id <= IDM_MOVE_SPEED_5);
}

}  // namespace

void BuildFrameMenu(QMenuBar* bar) {
    for (const Popup& popup : POPUPS) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(popup.title));
        for (int i = 0; i < popup.count; ++i) {
            int id = popup.items[i];
            if (id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromLatin1(FindCommand(id)->text));
            action->setData(id);
            action->setCheckable(IsCheckable(id));
            QObject::connect(action, &QAction::triggered, [id] { RunCommand(id); });
        }
    }
}

void RunCommand(int id) {
    if (const MenuCommand* command = FindCommand(id)) command->handler();
}
