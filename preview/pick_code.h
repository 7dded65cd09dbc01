// pick_code.h — the colour codes that name polygons in the preview's pick pass.
//
// Code 0 is the background, floor polygon i is i + 1, wall j is numFloors + j + 1
// (drawn with PickCodeColour, ui/pick_colour.h).
#pragma once

#include <cstdint>

#include "ui/pick_colour.h"

struct PickHit {
    int32_t kind;  // 0 background, 1 floor polygon, 2 wall (as SelectionEntry::kind)
    int32_t index; // index in that table
};

// Decodes a colour read back from the pick pass into *hit and returns its kind:
// 0 (background; hit (0, 0)), 1 (floor) or 2 (wall). A code past the last wall
// returns 0 and leaves *hit as it was.
inline int DecodePickColour(PickColour c, int32_t numFloors, int32_t numWalls, PickHit* hit) {
    int32_t code = PickColourCode(c);
    if (code == 0) {
        *hit = PickHit{0, 0};
        return 0;
    }
    if (code - 1 < numFloors) {
        *hit = PickHit{1, code - 1};
        return 1;
    }
    if (code - 1 - numFloors < numWalls) {
        *hit = PickHit{2, code - 1 - numFloors};
        return 2;
    }
    return 0;
}
