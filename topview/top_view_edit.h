// top_view_edit.h — mouse editing in the top view: adding tiles, selecting in a
// rectangle, scrolling, placing entities; called by the thin widget.
#pragma once

#include <cstdint>

#include "document/map_document.h"
#include "ui/pointer_flags.h"

// --- drag state (not saved with the map) ---
extern int AddingTiles;     // 1 while a left drag without Shift is in progress
extern int SelectingArea;   // 1 while a Shift + left drag is in progress
extern GridRect DragRect;   // world rectangle being dragged: x0, z0 fixed at the left
                            // press, x1, z1 following the pointer
extern int32_t TopLastMouseX, TopLastMouseY;  // pointer at the last right press or right drag step

// One pointer message: client position, key/button state and the view's size.
struct TopPointer {
    int x, y;
    int keys; // MK_ flags (ui/pointer_flags.h)
    int width, height;
};
void TopLeftButtonDown(const TopPointer& p);
void TopLeftButtonUp(const TopPointer& p);
void TopRightButtonDown(const TopPointer& p);
void TopMouseMove(const TopPointer& p);
// Escape during a tile or selection drag: the rectangle goes and the release that
// follows adds and selects nothing. True when a drag was cancelled.
bool TopCancelDrag();
