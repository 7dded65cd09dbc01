// controls.h — every mouse action of the editor's windows, and the keys that are no
// command of base/commands.h (the menus' underlined letters, the toolbox's dialog
// keys), in one table. Help > Controls… and the CONTROLS section of mapedit(1) list it
// with the commands' keys (ControlsLines, base/commands.h; a test compares the two).
#pragma once

struct ControlRow {
    const char* place;  // the window the action belongs to, or "Anywhere in the editor"
    const char* input;  // the mouse action or key
    const char* action; // what it does
};

// The rows, grouped by place in the order the window and the manual show them.
extern const ControlRow CONTROLS[];
extern const int CONTROL_COUNT;
