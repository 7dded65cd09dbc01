// selection_bounds.cpp — boxes around the selection and the floors.
#include "document/selection_bounds.h"

#include <algorithm>
#include <cmath>

#include "document/map_document.h"

namespace {

// Each axis widens on its own. Because an empty box starts at min 1e9 and max -1e9, the first
// corner added sets both bounds of every axis.
void AddCorner(WorldBox* b, const MapVertex& v) {
    b->x0 = std::min<double>(b->x0, v.x), b->x1 = std::max<double>(b->x1, v.x);
    b->y0 = std::min<double>(b->y0, v.y), b->y1 = std::max<double>(b->y1, v.y);
    b->z0 = std::min<double>(b->z0, v.z), b->z1 = std::max<double>(b->z1, v.z);
}

// Only triangles and quads count, and corner indices at or beyond cornerCount are skipped, so a
// stale index adds nothing.
void AddPolygon(WorldBox* b, const MapPolygon& p, const MapVertex* corners, int cornerCount) {
    const int n = p.vertexCount == 3 ? 3 : (p.vertexCount == 4 ? 4 : 0);
    for (int k = 0; k < n; ++k)
        if (p.vertexIndex[k] < cornerCount) AddCorner(b, corners[p.vertexIndex[k]]);
}

} // namespace

bool SelectionBox(WorldBox* box) {
    *box = WorldBox();
    // The count is clamped to 0..MAX_SELECTION, so a negative or oversized numSelected cannot
    // overrun the list.
    const int count = std::min(std::max(doc.numSelected, 0), MAX_SELECTION);
    for (int s = 0; s < count; ++s) {
        const SelectionEntry& e = doc.selection[s];
        if (e.kind == SELECT_FLOOR && e.index >= 0 && e.index < doc.numFloors)
            AddPolygon(box, doc.floors[e.index], doc.vertices, doc.numVertices);
        else if (e.kind == SELECT_WALL && e.index >= 0 && e.index < doc.numWalls)
            AddPolygon(box, ActiveWalls()[e.index], ActiveSideVertices(), doc.numSideVertices);
    }
    // Testing x alone is enough, because any corner added makes x0 <= x1.
    return !box->Empty();
}

bool FloorsBox(WorldBox* box) {
    *box = WorldBox();
    for (int i = 0; i < doc.numFloors; ++i)
        AddPolygon(box, doc.floors[i], doc.vertices, doc.numVertices);
    return !box->Empty();
}

// The view's centre is at world (TopX, -TopZ).
bool CentreTopViewOnSelection() {
    WorldBox b;
    if (!SelectionBox(&b)) return false;
    // lround rounds halves away from zero. For z from 10 to 21 the middle is 15.5, which rounds to
    // 16, so TopZ becomes -16, matching the (TopX, -TopZ) centre.
    doc.TopX = static_cast<int32_t>(std::lround((b.x0 + b.x1) / 2));
    doc.TopZ = -static_cast<int32_t>(std::lround((b.z0 + b.z1) / 2));
    return true;
}
