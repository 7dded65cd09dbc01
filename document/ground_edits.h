// ground_edits.h — the undoable steps of shaping the ground (Edit > Ramp…, Stairs…,
// Set Corner Heights…, Smooth), over the work of ground_shaping.h. Each opens its
// step, named as the command, and returns true when the map changed (map_edits.h says
// how steps behave).
#pragma once

#include "document/ground_shaping.h"

// "Ramp": RampSelectedFloors.
bool EditRamp(int from, int to, RampDirection direction, bool stepsOf64);

// "Stairs": StairSelectedFloors.
bool EditStairs(int from, int to, RampDirection direction, int steps);

// "Set Corner Heights": the one selected tile's four corners (SetSelectedTileCorners),
// or every corner of the selection at one height (FlattenSelectedFloors).
bool EditSetTileCorners(const int heights[4]);
bool EditFlattenSelection(int height);

// "Smooth": one pass of SmoothSelectedFloors.
bool EditSmooth();
