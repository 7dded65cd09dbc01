// wall_pick.h — the select tool's click on a tile edge that carries walls: the wall
// stack on that edge, on the side facing the pointer.
#pragma once

#include "topview/top_view_edit.h"

// Pixels from an edge within which a click takes the edge's walls.
constexpr int WALL_PICK_PIXELS = 5;

// A select-tool click at the pointer: when a tile edge carrying walls lies within
// WALL_PICK_PIXELS of it, selects that edge's wall stack (Ctrl: adds it, or takes it
// out when all of it is selected) and repaints the map views. False when no such edge
// is near: the click then selects the tile as before.
bool PickWallStack(const TopPointer& p);
