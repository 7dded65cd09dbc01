// top_view_select.h — the top view's select tool, the block being placed (Paste and
// Duplicate), the eyedropper, the keys that reach the plan and the pointer field.
// The mouse functions return true when they took the event, so that the plain tile
// editing of top_view_edit.cpp does not see it.
#pragma once

#include <string>

#include "topview/top_view_edit.h"

// Bit of TopPointer::keys set while Alt is held (the top view's own; not an MK_ flag).
constexpr int TOP_ALT = 0x10000;

// Left press: Alt takes the texture of the floor under the pointer; a block being
// placed is placed; with the select tool on, a press on an entity's marker starts
// dragging it, anywhere else starts a selection rectangle.
bool SelectToolLeftDown(const TopPointer& p);
// Left release: ends the entity drag (one step "Move Entity") or the selection: a click
// selects the tile under the pointer (Ctrl: adds or removes it), a drag selects as
// Shift + drag does.
bool SelectToolLeftUp(const TopPointer& p);
// Right press: cancels a block being placed.
bool SelectToolRightDown(const TopPointer& p);
// Pointer move: the dragged entity or the block's outline follows the pointer. Always
// lets the plain handling run too (it reports the position and drags rectangles).
void SelectToolMove(const TopPointer& p);

// Keys of the plan, as the widget passes them on.
enum TopKey { TOP_KEY_LEFT, TOP_KEY_RIGHT, TOP_KEY_UP, TOP_KEY_DOWN, TOP_KEY_ESCAPE };
// Arrows move the selected tiles one tile (quick repeats join one step); Escape cancels
// a block being placed, or the drag in progress: an entity goes back where it stood, a
// tile or selection rectangle goes, and no step is recorded. True when the key did
// something.
bool TopViewKey(TopKey key);

// The block being placed, as an outline at its place under the pointer (the top view's
// context current, its map transform set).
void DrawPlacingOutline();

// The pointer field's text for a pointer at world (x, z): "Select Tool" while the tool is
// on, the position, with the size of the rectangle being dragged (or the block being
// placed) in tiles and units, or at rest the four corner heights of the tile under it.
std::string PointerFieldText(int x, int z);
// Shows the field's text again for the pointer's last position (after the tool changed).
void RefreshPointerField();
