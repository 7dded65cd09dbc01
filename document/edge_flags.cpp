// edge_flags.cpp — which floor edges the views draw as outlines.
//
// An edge is smooth (flag 0) when another floor polygon has the same edge at the same
// height at its first end; a border (only this polygon has it) or a step gets flag 1.
#include "document/floor_edges.h"
#include "document/walls.h"

uint8_t ClassifyFloorEdge(int32_t i, int k) {
    const MapPolygon& self = doc.floors[i];
    const MapVertex *A, *B;
    if (!FloorEdge(self, k, &A, &B)) return 1;
    int equal = 0;
    for (int32_t p = 0; p < doc.numFloors; ++p) {
        const MapPolygon& poly = doc.floors[p];
        const int count = PolygonCornerCount(poly);
        for (int m = 0; m < count; ++m) {
            const MapVertex *P, *Q;
            if (!FloorEdge(poly, m, &P, &Q)) continue;
            // Only the height at A's end is compared.
            if (SameXZ(*P, *A) && SameXZ(*Q, *B)) {
                if (P->y != A->y) return 1;
                ++equal;
            } else if (SameXZ(*Q, *A) && SameXZ(*P, *B)) {
                if (Q->y != A->y) return 1;
                ++equal;
            }
        }
    }
    return equal < 2 ? 1 : 0;
}

void RefreshEdgeFlags() {
    for (int32_t i = 0; i < doc.numFloors; ++i) {
        MapPolygon& poly = doc.floors[i];
        const int count = PolygonCornerCount(poly);
        for (int k = 0; k < count; ++k) poly.edgeFlags[k] = ClassifyFloorEdge(i, k);
    }
    doc.edgeFlagsDirty = 0;
}
