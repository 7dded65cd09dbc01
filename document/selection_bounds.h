// selection_bounds.h — the box around the selected polygons or around every floor,
// for views that bring them into sight.
#pragma once

// An axis-aligned box in world units; empty while x0 > x1.
struct WorldBox {
    double x0 = 1e9, y0 = 1e9, z0 = 1e9, x1 = -1e9, y1 = -1e9, z1 = -1e9;
    bool Empty() const { return x0 > x1; }
};

// The corners of the selected floors (in doc.vertices) and walls (in the active bank).
// Returns false, with an empty box, when the selection names no polygon.
bool SelectionBox(WorldBox* box);
// The corners of every floor; false for a map without floors.
bool FloorsBox(WorldBox* box);

// Puts the middle of the selection's ground box at the top view's centre (TopX, TopZ;
// the zoom stays). Returns false, changing nothing, when nothing is selected.
bool CentreTopViewOnSelection();
