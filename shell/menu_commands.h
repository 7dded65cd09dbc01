// menu_commands.h — the frame's menu: command ids, the table of items (text, keys,
// command, check mark and enabled rules), the popups in order, and the refresh of
// every item's state.
#pragma once

#include <QKeySequence>
#include <QList>

class QMenuBar;
class QObject;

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
    IDM_SELECT_TOOL = 40050,
    IDM_COPY = 40051,
    IDM_CUT = 40052,
    IDM_PASTE = 40053,
    IDM_DUPLICATE = 40054,
    IDM_ROTATE_CW = 40055,
    IDM_ROTATE_CCW = 40056,
    IDM_MIRROR_X = 40057,
    IDM_MIRROR_Z = 40058,
    IDM_SELECT_SAME_TEXTURE = 40059,
    IDM_SELECT_CONNECTED = 40060,
    IDM_REPLACE_TEXTURE = 40061,
    IDM_IMPORT_IMAGE = 40100,
    IDM_VIDEO_MEMORY = 40101,
    IDM_SAVE_CURRENT = 40070,
    IDM_EXPORT_AS = 40071,
    IDM_RAISE = 40072,
    IDM_LOWER = 40073,
    IDM_SHOW_HEIGHTS = 40074,
    IDM_SHOW_TEXTURES = 40075,
    IDM_SQUARE_TILES = 40076,
    IDM_CONTROLS = 40077,
    IDM_RECENT_MAP_1 = 40090, // the recent maps: 40090 (newest) to 40097
    IDM_WALK = 40102,
    IDM_EXPORT_AND_RUN = 40103,
};

// Index of the "&Preview" popup in the menu bar.
constexpr int PREVIEW_POPUP_INDEX = 3;

// The move speeds of "Move Speed 1" to "Move Speed 5".
constexpr float MOVE_SPEEDS[5] = {0.5f, 1.0f, 5.0f, 15.0f, 30.0f};

// Fills the menu bar with the popups and their items from the menu table; each item
// carries its command id as data, its keys as shortcuts, and runs RunCommand when
// chosen.
void BuildFrameMenu(QMenuBar* bar);

// Runs menu command `id`; ids without a command do nothing.
void RunCommand(int id);

// Lets the keys of the items marked frame-wide (Undo and Redo) reach their commands
// whichever of the frame's windows has the keyboard focus, a text box included (its
// own undo does not take them). The filter lives on the application as a child of
// `owner`.
void InstallFrameWideKeys(QObject* owner);

// The keys of a command (none for an id without keys or without a command).
QList<QKeySequence> CommandKeys(int id);

// Brings every item of the frame's menu up to date from the table's rules: its check
// mark, and, unless a step of the undo history is being recorded (the items keep what
// they showed before it; its end shows the outcome), its enabled state and its text;
// then the map's state field in the status bar, under the same condition.
void ShowMenuState();

// Preview > PlayStation Look: turns the console look on or off, remembers it in the
// settings and repaints the preview.
void SetPsxLook(bool on);
