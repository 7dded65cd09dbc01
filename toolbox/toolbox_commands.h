// toolbox_commands.h — what the toolbox's buttons do, by the ids of its controls.
#pragma once

// Control ids of the toolbox; each control's objectName is its id in decimal. A
// button's id is its command.
enum ToolboxControl {
    IDC_HEIGHT_EDIT = 1000,
    IDC_UP = 1001,
    IDC_DOWN = 1002,
    IDC_CONTOUR_FRAME = 1003,
    IDC_ASSIGN = 1004,
    IDC_SWITCH_VERTICES = 1005,
    IDC_ROTATE_TEXTURE = 1006,
    IDC_ADD_ENTITY = 1007,
    IDC_DELETE_ENTITY = 1008,
    IDC_FLIP_V = 1009,
    IDC_EDIT_ENTITY = 1010,
    IDC_COPY_ENTITY = 1011,
    IDC_FLIP_H = 1012,
};

// Runs the command of a toolbox button (IDC_UP .. IDC_FLIP_H, not the height box or
// the contour frame). Other ids are ignored. A changed editing height is shown
// through ui/view_host.h.
void ToolboxCommand(int id);
