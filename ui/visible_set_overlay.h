// visible_set_overlay.h — the visible set the top view shades over the plan: what the
// console draws from one floor, and what its cap leaves out. Written by the Level Check
// window (its "show the visible set" box), read by the top view.
#pragma once

#include <vector>

struct ShadedVisibleSet {
    int floor = -1;                        // the floor the set is seen from; -1: nothing shaded
    std::vector<int> keptFloors, keptWalls; // drawn from there (walls: the active bank's)
    std::vector<int> cutFloors, cutWalls;   // gathered, but beyond the cap
};

// Empty (floor -1) unless the Level Check window shows a set. Indices that no longer
// name a polygon are skipped by the drawing.
inline ShadedVisibleSet TopViewVisibleSet;
