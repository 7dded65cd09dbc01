// controls.h — every mouse action and key of the editor's windows, in one table: the
// Help > Controls… window lists it and the CONTROLS section of mapedit(1) says the same
// (a test compares the two).
#pragma once

struct ControlRow {
    const char* place;  // the window the action belongs to, or "Anywhere in the editor"
    const char* input;  // the mouse action or key
    const char* action; // what it does
};

// The rows, grouped by place in the order the window and the manual show them.
extern const ControlRow CONTROLS[];
extern const int CONTROL_COUNT;
