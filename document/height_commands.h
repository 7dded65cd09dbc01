// height_commands.h — the toolbox's height tools on the document: stepping the editing
// height, moving the active edge and assigning the height to selected floor quads.
#pragma once

#include <cstdint>

// Highest and lowest editing height from which Up and Dn still step.
constexpr int EDITING_HEIGHT_LIMIT = 8192;

// Reads a typed editing height: a whole number in the signed 16-bit range, with an
// optional sign and blanks around it. Returns false, leaving *height alone, for
// anything else (empty, junk, a fraction, out of range).
bool ParseEditingHeight(const char* text, int16_t* height);

// Adds step (+64 or -64) to workPlane.y, but only while the height is below 8192
// (step up) or above -8192 (step down). Returns false, changing nothing, at a limit.
bool StepEditingHeight(int step);

// With exactly one floor polygon selected, sets the height of its active edge's two
// corners (ActiveEdge mod 4 and the next) to workPlane.y. Returns true when it did.
bool MoveActiveEdgeToEditingHeight(int activeEdge);

// Sets the four corners of every selected floor quad to workPlane.y; walls and floor
// triangles are skipped. Returns how many quads were set.
int AssignEditingHeightToSelected();
