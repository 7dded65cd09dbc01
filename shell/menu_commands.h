// menu_commands.h — the frame's menu: command ids, the items in order, and the
// operation each command runs.
#pragma once

class QMenuBar;

enum MenuCommandId {
    IDM_NEW = 40001,
    IDM_EXIT = 40002,
    IDM_IMPORT = 40003,
    IDM_RESET_CAMERA = 40004,
    IDM_UNSELECT_ALL = 40006,
    IDM_DELETE_SELECTED = 40007,
    IDM_ASSIGN_TO_SELECTION = 40008,
    IDM_SOLID_FILL = 40009,
    IDM_TEXTURED_TILES = 40010,
    IDM_WIREFRAME = 40011,
    IDM_SELECT_ALL_FLOORS = 40012,
    IDM_SAVE = 40013,
    IDM_OPEN = 40014,
    IDM_EXPORT_PSX = 40016,
    IDM_MOVE_SPEED_1 = 40017,
    IDM_MOVE_SPEED_2 = 40018,
    IDM_MOVE_SPEED_3 = 40019,
    IDM_MOVE_SPEED_4 = 40020,
    IDM_MOVE_SPEED_5 = 40021,
    IDM_INVERT_SELECTION = 40022,
    IDM_OPENGL_INFO = 40023,
    IDM_SELECT_ALL_WALLS = 40025,
    IDM_SELECT_ALL_UNTEXTURED = 40026,
    IDM_SELECT_UNTEXTURED_FLOORS = 40027,
    IDM_SELECT_UNTEXTURED_TRIANGLES = 40028,
    IDM_SELECT_UNTEXTURED_WALLS = 40029,
    IDM_SELECT_ALL_TRIANGLES = 40030,
    IDM_ABOUT = 40031,
    IDM_SETTINGS = 40040,
    IDM_CHECK_LEVEL = 40041,
    IDM_PSX_LOOK = 40042,
    IDM_UNDO = 40043,
    IDM_REDO = 40044,
};

// Index of the "&Preview" popup in the menu bar.
constexpr int PREVIEW_POPUP_INDEX = 3;

// The move speeds of "Move Speed 1" to "Move Speed 5".
constexpr float MOVE_SPEEDS[5] = {0.5f, 1.0f, 5.0f, 15.0f, 30.0f};

// Fills the menu bar with the five popups and their items; each item carries its
// command id as data and runs RunCommand when chosen.
void BuildFrameMenu(QMenuBar* bar);

// The command handlers behind File > Open and File > Save.
void OpenMapCommand();
void SaveMapCommand();

// Preview > PlayStation Look: turns the console look on or off, remembers it in the
// settings and repaints the preview.
void SetPsxLook(bool on);
