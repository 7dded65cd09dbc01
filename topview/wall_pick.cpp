// wall_pick.cpp — a select-tool click on an edge with walls takes their stack.
#include "topview/wall_pick.h"

#include "document/wall_runs.h"
#include "topview/screen_to_world.h"
#include "ui/after_edit.h"
#include "ui/pointer_flags.h"
#include "ui/view_host.h"

bool PickWallStack(const TopPointer& p) {
    if (p.width <= 0 || p.height <= 0) return false;
    double across = 0, down = 0;
    TopViewExtent(p.width, p.height, &across, &down);
    // The pointer in world units, unrounded: the middle of its pixel.
    const double unitsPerPixel = across / p.width;
    int32_t x = 0, z = 0;
    ScreenToWorld(p.x, p.y, p.width, p.height, &x, &z);
    if (!SelectWallStackAt(x, z, WALL_PICK_PIXELS * unitsPerPixel, (p.keys & MK_CONTROL) != 0)) return false;
    AfterEdit(EDITED_SELECTION);
    return true;
}
