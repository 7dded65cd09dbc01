// texture_coords.cpp — texture rotation and flips over the selection.
#include "document/texture_coords.h"

namespace {

// The corner value rule of a wall triangle: a unit-square corner maps to the given
// corner, anything else stays.
void OrientCorner(TexCoord& c, TextureOrientation how) {
    // The comparisons are exact, so a pair such as (0.5, 1) or (0.999, 0) is left unchanged by
    // every command.
    bool uCorner = c.u == 0.0 || c.u == 1.0;
    bool vCorner = c.v == 0.0 || c.v == 1.0;
    if (!uCorner || !vCorner) return;
    double u = c.u, v = c.v;
    switch (how) {
    // The four corners cycle: (0,0) becomes (1,0), (1,0) becomes (1,1), (1,1) becomes (0,1), and
    // (0,1) becomes (0,0).
    case TEXTURE_ROTATE:  // (u, v) -> (1 - v, u)
        c.u = 1.0 - v;
        c.v = u;
        break;
    case TEXTURE_FLIP_V:
        c.u = 1.0 - u;
        break;
    case TEXTURE_FLIP_H:
        c.v = 1.0 - v;
        break;
    }
}

// new[k] = old[from[k]] for the four pairs.
void PermuteCorners(TexCoord* uv, const int from[4]) {
    // The old values are copied first, so reading a pair never sees a value already overwritten in
    // this call.
    TexCoord old[4] = {uv[0], uv[1], uv[2], uv[3]};
    for (int k = 0; k < 4; ++k) uv[k] = old[from[k]];
}

}  // namespace

void OrientPolygonTexture(MapPolygon& polygon, TextureOrientation how, bool wallTriangle) {
    if (wallTriangle) {
        // Only the first three pairs are changed; the fourth pair of a wall triangle is left as it
        // was.
        for (int k = 0; k < 3; ++k) OrientCorner(polygon.uv[k], how);
        return;
    }
    // new[k] = old[from[k]]. For the plain pairs (0,0), (1,0), (1,1), (0,1), rotation gives (1,0),
    // (1,1), (0,1), (0,0). flipV swaps pairs 0 and 2 and pairs 1 and 3; flipH swaps 0 with 1 and 2
    // with 3.
    static const int rotate[4] = {1, 2, 3, 0};
    static const int flipV[4] = {2, 3, 0, 1};
    static const int flipH[4] = {1, 0, 3, 2};
    switch (how) {
    case TEXTURE_ROTATE:
        PermuteCorners(polygon.uv, rotate);
        break;
    case TEXTURE_FLIP_V:
        PermuteCorners(polygon.uv, flipV);
        break;
    case TEXTURE_FLIP_H:
        PermuteCorners(polygon.uv, flipH);
        break;
    }
}

void OrientSelectedTextures(TextureOrientation how) {
    // The count is capped at MAX_SELECTION before the list is read.
    int count = doc.numSelected < MAX_SELECTION ? doc.numSelected : MAX_SELECTION;
    for (int s = 0; s < count; ++s) {
        const SelectionEntry& entry = doc.selection[s];
        if (entry.kind == SELECT_FLOOR) {
            if (entry.index < 0 || entry.index >= doc.numFloors) continue;
            OrientPolygonTexture(doc.floors[entry.index], how, false);
        } else if (entry.kind == SELECT_WALL) {
            if (entry.index < 0 || entry.index >= doc.numWalls) continue;
            MapPolygon& wall = ActiveWalls()[entry.index];
            // Floor triangles are always permuted as four pairs; only walls with three corners use
            // the corner rule.
            OrientPolygonTexture(wall, how, wall.vertexCount == 3);
        }
    }
}
