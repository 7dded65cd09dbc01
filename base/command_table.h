// command_table.h — every command of the editor, one row each: its id, its name in
// the menus and the Keys page, the window where its keys act, its default keys and its
// line of help. A new command is its id and its row here, and its binding in
// shell/menu_commands.cpp (or in its view's key handling); docs/keys.md and the
// CONTROLS section of mapedit(1) list the rows (tests hold them to the table).
#pragma once

// The ids of the commands. The menu's items keep the ids they have always had; the
// keys of the views that have no menu item follow from 41001.
enum MenuCommandId {
    // Each id below has its value written out, so values do not follow declaration order: the ids
    // from IDM_SAVE_CURRENT to IDM_CONTROLS, declared later, take 40070 to 40077, below the 40100
    // to 40111 declared before them. Two enumerators with one value would make two commands
    // indistinguishable by id. Moving a line here changes no value, and the menu's order comes
    // from the order of COMMANDS rows, not from this enum.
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
    // The five flight speeds take 40017 to 40021 in order, and COMMANDS has one row for each,
    // named "MoveSpeed1" to "MoveSpeed5".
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
    // Redo's row gives two default keys, Ctrl+Shift+Z and Ctrl+Y, in its keys text.
    IDM_UNDO = 40043,
    IDM_REDO = 40044,
    // The select tool is a menu command whose keys act only in the top view: its row's place is
    // PLACE_TOP_VIEW, not PLACE_ANYWHERE.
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
    IDM_SELECT_WALL_RUN = 40102,
    IDM_SPAN_TEXTURE = 40103,
    IDM_FIT_WALL_STACK = 40104,
    IDM_FIT_WALL_RUN = 40105,
    IDM_TEXTURE_PLACEMENT = 40106,
    IDM_RAMP = 40107,
    IDM_STAIRS = 40108,
    IDM_SET_CORNER_HEIGHTS = 40109,
    IDM_SMOOTH = 40110,
    IDM_REIMPORT_PICTURES = 40111,
    // Save to Current File and Export As have ids 40070 and 40071 but their rows sit in the File
    // group of COMMANDS after Exit (40002), which shows that the table's order and the id values
    // are independent.
    IDM_SAVE_CURRENT = 40070,
    IDM_EXPORT_AS = 40071,
    IDM_RAISE = 40072,
    IDM_LOWER = 40073,
    IDM_SHOW_HEIGHTS = 40074,
    IDM_SHOW_TEXTURES = 40075,
    IDM_SQUARE_TILES = 40076,
    IDM_CONTROLS = 40077,
    // Only this first recent-map id is named, and it has no row in COMMANDS. An enumerator added
    // directly after it without an explicit value would take 40091, which is inside the recent-map
    // range.
    IDM_RECENT_MAP_1 = 40090, // the recent maps: 40090 (newest) to 40097

    // The views' own keys (no menu item).
    IDK_MOVE_LEFT = 41001, // top view: the selected tiles one tile left
    IDK_MOVE_RIGHT,
    IDK_MOVE_UP,
    IDK_MOVE_DOWN,
    // Esc is its default key, and it acts only while the top view has the focus.
    IDK_CANCEL_PLACING, // top view: the pasted block no longer follows the pointer
    // The six flight ids, forward through up, take 41006 to 41011. Their rows give "W, Up", "S,
    // Down", "A, Left" and "D, Right" for the first four and single keys Q and E for the last two.
    IDK_FLY_FORWARD,    // preview: flies while held
    IDK_FLY_BACK,
    IDK_FLY_LEFT,
    IDK_FLY_RIGHT,
    IDK_FLY_DOWN,
    IDK_FLY_UP,
    // Frame Selection and Frame Map are 41012 and 41013, with F and Home as default keys.
    IDK_FRAME_SELECTION, // preview: the camera looks at the selection
    IDK_FRAME_MAP,       // preview: the camera looks at the whole map
};

// Where a command's keys act.
enum CommandPlace {
    // As the first enumerator, this is 0; the other places follow as 1, 2 and 3. Most rows of
    // COMMANDS use it, including every menu row except the Select Tool.
    PLACE_ANYWHERE, // every window of the editor (not past a modal dialog)
    // The same key text can appear in rows of different places: "S" is the Select Tool's key here
    // and Fly Back's in the preview, and Left, Right, Up and Down move the selection here but fly
    // in the preview.
    PLACE_TOP_VIEW, // while the top view has the keyboard focus
    // The preview's eight rows all use this place, and none of their keys has a modifier.
    PLACE_PREVIEW,  // while the preview has the keyboard focus
    PLACE_BROWSER,  // while the texture browser has the keyboard focus
};

// One row describes one command: its id ties the row to the menu item or view key, and the other
// fields give the text, place, default keys and help shown for it.
struct CommandRow {
    // The row stores the command's id as a plain int, taken from either the IDM_ or IDK_
    // enumerators, since the unscoped enum converts without a cast.
    int id;
    // For example, the Undo row's name "Undo" gives the settings key "KeyUndo". Two rows with one
    // name would therefore share one settings key.
    const char* name;   // stable, one word: the settings key of changed keys is "Key" + name
    // Menu rows hold the item's text, which for some commands ends in "…". View-key rows hold the
    // name shown on the Keys page, such as "Move Selection Left".
    const char* text;   // the menu item's text, or the name the Keys page shows
    CommandPlace place; // where its keys act
    // The text "Ctrl+Shift+Z, Ctrl+Y" gives Redo two default keys. Rows such as Export to Psx and
    // Exit have "", so they start without a key.
    const char* keys;   // the default keys as portable key text, ", " between keys; "" for none
    // Menu rows mostly begin with their menu path, such as "File > New:", while view-key rows
    // begin with what the key does.
    const char* help;   // one line: what it does (Help > Controls…, the manual, the Keys page)
};

// The commands, in the order of the menu and then of the views.
inline constexpr CommandRow COMMANDS[] = {
    // File
    {IDM_NEW, "New", "New", PLACE_ANYWHERE, "Ctrl+N", "File > New: an empty map (the entities stay)"},
    {IDM_OPEN, "Open", "Open", PLACE_ANYWHERE, "Ctrl+O", "File > Open: loads a map chosen in a file chooser"},
    {IDM_SAVE, "Save", "Save", PLACE_ANYWHERE, "Ctrl+Shift+S",
     "File > Save: saves under a name chosen each time"},
    {IDM_EXPORT_PSX, "ExportToPsx", "Export to Psx", PLACE_ANYWHERE, "",
     "File > Export to Psx: writes the PlayStation export to the export file of the settings"},
    {IDM_EXIT, "Exit", "Exit", PLACE_ANYWHERE, "", "File > Exit: closes the editor"},
    {IDM_SAVE_CURRENT, "SaveToCurrentFile", "Save to Current File", PLACE_ANYWHERE, "Ctrl+S",
     "File > Save to Current File: saves to the map's own file (asks for a name only when the map has none)"},
    {IDM_EXPORT_AS, "ExportAs", "Export As…", PLACE_ANYWHERE, "",
     "File > Export As…: writes the PlayStation export to a file chosen in a file chooser"},
    // Edit
    {IDM_SELECT_ALL_FLOORS, "SelectAllFloors", "Select All Floors", PLACE_ANYWHERE, "Ctrl+A",
     "Edit > Select All Floors: selects every floor polygon"},
    {IDM_SELECT_ALL_WALLS, "SelectAllWalls", "Select All Walls", PLACE_ANYWHERE, "",
     "Edit > Select All Walls: selects every wall polygon"},
    {IDM_SELECT_ALL_TRIANGLES, "SelectAllTriangles", "Select All Triangles", PLACE_ANYWHERE, "",
     "Edit > Select All Triangles: selects every triangle"},
    {IDM_SELECT_ALL_UNTEXTURED, "SelectAllUntextured", "Select All Untextured", PLACE_ANYWHERE, "",
     "Edit > Select All Untextured: selects every polygon without a texture"},
    {IDM_SELECT_UNTEXTURED_FLOORS, "SelectUntexturedFloors", "Select All Untextured Floors", PLACE_ANYWHERE,
     "", "Edit > Select All Untextured Floors: selects every floor without a texture"},
    {IDM_SELECT_UNTEXTURED_WALLS, "SelectUntexturedWalls", "Select All Untextured Walls", PLACE_ANYWHERE, "",
     "Edit > Select All Untextured Walls: selects every wall without a texture"},
    {IDM_SELECT_UNTEXTURED_TRIANGLES, "SelectUntexturedTriangles", "Select All Untextured Triangles",
     PLACE_ANYWHERE, "", "Edit > Select All Untextured Triangles: selects every triangle without a texture"},
    {IDM_UNSELECT_ALL, "UnselectAll", "Unselect All", PLACE_ANYWHERE, "",
     "Edit > Unselect All: empties the selection"},
    {IDM_INVERT_SELECTION, "InvertSelection", "Invert Selection", PLACE_ANYWHERE, "",
     "Edit > Invert Selection: selects what was not selected and unselects the rest"},
    {IDM_DELETE_SELECTED, "DeleteSelectedPolygons", "Delete Selected Polygons", PLACE_ANYWHERE, "Del",
     "Edit > Delete Selected Polygons"},
    {IDM_UNDO, "Undo", "Undo", PLACE_ANYWHERE, "Ctrl+Z", "undoes the last step (Edit > Undo)"},
    {IDM_REDO, "Redo", "Redo", PLACE_ANYWHERE, "Ctrl+Shift+Z, Ctrl+Y",
     "redoes the step undone last (Edit > Redo)"},
    {IDM_SELECT_TOOL, "SelectTool", "Select Tool", PLACE_TOP_VIEW, "S",
     "Edit > Select Tool: the top view's left button selects instead of adding tiles, or adds tiles again "
     "(click the top view first to give it the keys)"},
    {IDM_COPY, "Copy", "Copy", PLACE_ANYWHERE, "Ctrl+C",
     "Edit > Copy: puts the block of selected floor tiles, with its walls and entities, on the clipboard"},
    {IDM_CUT, "Cut", "Cut", PLACE_ANYWHERE, "Ctrl+X",
     "Edit > Cut: copies the block, then removes its tiles and entities"},
    {IDM_PASTE, "Paste", "Paste", PLACE_ANYWHERE, "Ctrl+V",
     "Edit > Paste: the clipboard's block follows the pointer in the top view as an outline until it is "
     "placed"},
    {IDM_DUPLICATE, "Duplicate", "Duplicate", PLACE_ANYWHERE, "Ctrl+D",
     "Edit > Duplicate: the selected block, placed as Paste does"},
    {IDM_ROTATE_CW, "RotateSelection", "Rotate Selection 90°", PLACE_ANYWHERE, "R",
     "Edit > Rotate Selection 90°: turns the selected block clockwise about its middle"},
    {IDM_ROTATE_CCW, "RotateSelectionAnticlockwise", "Rotate Selection 90° Anticlockwise", PLACE_ANYWHERE,
     "Shift+R", "Edit > Rotate Selection 90° Anticlockwise"},
    {IDM_MIRROR_X, "MirrorSelection", "Mirror Selection", PLACE_ANYWHERE, "M",
     "Edit > Mirror Selection: mirrors the selected block left to right"},
    {IDM_MIRROR_Z, "MirrorSelectionFrontBack", "Mirror Selection Front-Back", PLACE_ANYWHERE, "Shift+M",
     "Edit > Mirror Selection Front-Back: mirrors the selected block front to back"},
    {IDM_RAISE, "RaiseSelection", "Raise Selection", PLACE_ANYWHERE, "PgUp",
     "Edit > Raise Selection: the selected floors one step (64) higher; quick presses are one undo step"},
    {IDM_LOWER, "LowerSelection", "Lower Selection", PLACE_ANYWHERE, "PgDown",
     "Edit > Lower Selection: the selected floors one step lower"},
    {IDM_SELECT_SAME_TEXTURE, "SelectSameTexture", "Select Same Texture", PLACE_ANYWHERE, "T",
     "Edit > Select Same Texture: selects every polygon with the selection's texture (or the browser's)"},
    {IDM_SELECT_CONNECTED, "SelectConnected", "Select Connected", PLACE_ANYWHERE, "C",
     "Edit > Select Connected: adds the floor tiles reached from the selection without a step"},
    {IDM_SELECT_WALL_RUN, "SelectWallRun", "Select Wall Run", PLACE_ANYWHERE, "",
     "Edit > Select Wall Run: extends the selected walls along the connected edges facing the same way"},
    {IDM_RAMP, "Ramp", "Ramp…", PLACE_ANYWHERE, "",
     "Edit > Ramp…: a straight slope over the selected tiles, from one height to another"},
    {IDM_STAIRS, "Stairs", "Stairs…", PLACE_ANYWHERE, "",
     "Edit > Stairs…: the selected tiles as flat rows climbing in steps"},
    {IDM_SET_CORNER_HEIGHTS, "SetCornerHeights", "Set Corner Heights…", PLACE_ANYWHERE, "",
     "Edit > Set Corner Heights…: typed heights for one tile's corners, or one height for the selection"},
    {IDM_SMOOTH, "Smooth", "Smooth", PLACE_ANYWHERE, "",
     "Edit > Smooth: the selection's inner corners half way to their neighbours' mean"},
    // Texture
    {IDM_IMPORT, "ImportTexture", "Import", PLACE_ANYWHERE, "",
     "Texture > Import: opens a TIM file chosen in a file chooser"},
    {IDM_ASSIGN_TO_SELECTION, "AssignToSelection", "Assign to selection", PLACE_ANYWHERE, "",
     "Texture > Assign to selection: the browser's texture on every selected polygon"},
    {IDM_REPLACE_TEXTURE, "ReplaceTexture", "Replace Texture Everywhere…", PLACE_ANYWHERE, "",
     "Texture > Replace Texture Everywhere…: one texture replaced by another on every polygon"},
    {IDM_IMPORT_IMAGE, "ImportImage", "Import Image…", PLACE_ANYWHERE, "",
     "Texture > Import Image…: a picture converted to a TIM in the texture folder"},
    {IDM_SPAN_TEXTURE, "SpanTexture", "Span Texture…", PLACE_ANYWHERE, "",
     "Texture > Span Texture…: one texture every N x M tiles (floors) or along a wall run"},
    {IDM_FIT_WALL_STACK, "FitToWallStack", "Fit to Wall Stack", PLACE_ANYWHERE, "",
     "Texture > Fit to Wall Stack: the texture once over each selected stack's height"},
    {IDM_FIT_WALL_RUN, "FitToWallStackAcrossTheRun", "Fit to Wall Stack Across the Run", PLACE_ANYWHERE, "",
     "Texture > Fit to Wall Stack Across the Run: the same, u spanning the whole run"},
    {IDM_TEXTURE_PLACEMENT, "TexturePlacement", "Texture Placement…", PLACE_ANYWHERE, "",
     "Texture > Texture Placement…: offset and size of the selection's texture in texels"},
    {IDM_REIMPORT_PICTURES, "ReimportChangedPictures", "Re-import Changed Pictures", PLACE_ANYWHERE, "",
     "Texture > Re-import Changed Pictures: textures made again from their pictures where those changed"},
    // Preview
    {IDM_WIREFRAME, "Wireframe", "Wireframe", PLACE_ANYWHERE, "",
     "Preview > Wireframe: the preview draws the edges only"},
    {IDM_TEXTURED_TILES, "TexturedTiles", "Textured Tiles", PLACE_ANYWHERE, "",
     "Preview > Textured Tiles: the preview draws the textures"},
    {IDM_SOLID_FILL, "SolidFill", "Solid Fill", PLACE_ANYWHERE, "",
     "Preview > Solid Fill: the preview draws flat colours"},
    {IDM_MOVE_SPEED_1, "MoveSpeed1", "Move Speed 1", PLACE_ANYWHERE, "",
     "Preview > Move Speed 1: the slowest flight"},
    {IDM_MOVE_SPEED_2, "MoveSpeed2", "Move Speed 2", PLACE_ANYWHERE, "", "Preview > Move Speed 2"},
    {IDM_MOVE_SPEED_3, "MoveSpeed3", "Move Speed 3", PLACE_ANYWHERE, "", "Preview > Move Speed 3"},
    {IDM_MOVE_SPEED_4, "MoveSpeed4", "Move Speed 4", PLACE_ANYWHERE, "", "Preview > Move Speed 4"},
    {IDM_MOVE_SPEED_5, "MoveSpeed5", "Move Speed 5", PLACE_ANYWHERE, "",
     "Preview > Move Speed 5: the fastest flight"},
    {IDM_RESET_CAMERA, "ResetCamera", "Reset Camera", PLACE_ANYWHERE, "",
     "Preview > Reset Camera: the camera's start"},
    {IDM_PSX_LOOK, "PlayStationLook", "PlayStation Look", PLACE_ANYWHERE, "",
     "Preview > PlayStation Look: the preview drawn as the console draws it, or as before"},
    // Tools
    {IDM_SETTINGS, "Settings", "Settings…", PLACE_ANYWHERE, "",
     "Tools > Settings…: the folders, the sets and the keys"},
    {IDM_CHECK_LEVEL, "CheckLevel", "Check Level…", PLACE_ANYWHERE, "",
     "Tools > Check Level…: the Level Check window"},
    {IDM_VIDEO_MEMORY, "VideoMemory", "Video Memory…", PLACE_ANYWHERE, "",
     "Tools > Video Memory…: the Video Memory window"},
    {IDM_SHOW_HEIGHTS, "ShowHeights", "Show Heights", PLACE_ANYWHERE, "",
     "Tools > Show Heights: the top view tints the floors by height"},
    {IDM_SHOW_TEXTURES, "ShowTextures", "Show Textures", PLACE_ANYWHERE, "",
     "Tools > Show Textures: the top view draws the floors' textures"},
    {IDM_SQUARE_TILES, "SquareTiles", "Square Tiles", PLACE_ANYWHERE, "",
     "Tools > Square Tiles: the top view keeps its tiles square"},
    // Help
    {IDM_OPENGL_INFO, "OpenGLInfo", "OpenGL Info", PLACE_ANYWHERE, "",
     "Help > OpenGL Info: the drawing library's details"},
    {IDM_ABOUT, "About", "About", PLACE_ANYWHERE, "", "Help > About: the editor's name and version"},
    {IDM_CONTROLS, "Controls", "Controls…", PLACE_ANYWHERE, "", "Help > Controls…: this list"},

    // The top view's keys (click the top view first to give it the keys).
    {IDK_MOVE_LEFT, "MoveSelectionLeft", "Move Selection Left", PLACE_TOP_VIEW, "Left",
     "moves the selected tiles one tile left with their entities (click the top view first to give it the "
     "keys); quick presses are one undo step"},
    {IDK_MOVE_RIGHT, "MoveSelectionRight", "Move Selection Right", PLACE_TOP_VIEW, "Right",
     "moves the selected tiles one tile right"},
    {IDK_MOVE_UP, "MoveSelectionUp", "Move Selection Up", PLACE_TOP_VIEW, "Up",
     "moves the selected tiles one tile up"},
    {IDK_MOVE_DOWN, "MoveSelectionDown", "Move Selection Down", PLACE_TOP_VIEW, "Down",
     "moves the selected tiles one tile down"},
    {IDK_CANCEL_PLACING, "CancelPlacing", "Cancel Placing", PLACE_TOP_VIEW, "Esc",
     "cancels a pasted block being placed (as the right button does), or the left drag in progress: no "
     "tile is added, nothing is selected, a dragged entity goes back; no undo step"},
    // The preview's keys (click the preview first to give it the keys).
    {IDK_FLY_FORWARD, "FlyForward", "Fly Forward", PLACE_PREVIEW, "W, Up",
     "flies forward while held (click the preview first to give it the keys)"},
    {IDK_FLY_BACK, "FlyBack", "Fly Back", PLACE_PREVIEW, "S, Down", "flies back while held"},
    {IDK_FLY_LEFT, "FlyLeft", "Fly Left", PLACE_PREVIEW, "A, Left", "flies left while held"},
    {IDK_FLY_RIGHT, "FlyRight", "Fly Right", PLACE_PREVIEW, "D, Right", "flies right while held"},
    {IDK_FLY_DOWN, "FlyDown", "Fly Down", PLACE_PREVIEW, "Q", "flies down while held"},
    {IDK_FLY_UP, "FlyUp", "Fly Up", PLACE_PREVIEW, "E", "flies up while held"},
    {IDK_FRAME_SELECTION, "FrameSelection", "Frame Selection", PLACE_PREVIEW, "F",
     "frames the selection: the camera looks down at it from above and behind"},
    {IDK_FRAME_MAP, "FrameMap", "Frame Map", PLACE_PREVIEW, "Home", "frames the whole map"},
};

// This divides the array's whole size by one row's size, so the count follows the table when a row
// is added or removed. As the table stands it is 78: the 65 menu commands other than the recent
// maps plus the 13 view keys. Being constexpr, it can be used in constant expressions such as
// array sizes.
inline constexpr int COMMAND_COUNT = sizeof COMMANDS / sizeof COMMANDS[0];
