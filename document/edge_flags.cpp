// edge_flags.cpp — which floor edges the views draw as outlines.
//
// An edge is smooth (flag 0) when another floor polygon has the same edge at the same
// height at its first end; a border (only this polygon has it) or a step gets flag 1.
#include "document/edge_flags.h"

#include "document/edge_index.h"
#include "document/map_document.h"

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
            const int verdict = CompareFloorEdge(*A, *B, *P, *Q);
            if (verdict == 1) return 1;
            if (verdict == 0) ++equal;
        }
    }
    return equal < 2 ? 1 : 0;
}

namespace {

// Classifies every edge of every floor with `classify` (edge flags never feed back into
// the classification, so writing them as we go is safe).
template <typename Classify>
void RefreshWith(Classify classify) {
    for (int32_t i = 0; i < doc.numFloors; ++i) {
        MapPolygon& poly = doc.floors[i];
        const int count = PolygonCornerCount(poly);
        for (int k = 0; k < count; ++k) poly.edgeFlags[k] = classify(i, k);
    }
    doc.edgeFlagsDirty = 0;
}

}  // namespace

void RefreshEdgeFlags() {
    // Only edges filed under the same segment can be the same edge, so one hash index
    // of all floor edges replaces the scan over every edge.
    static KeyIndex edges;
    BuildFloorEdgeIndex(edges);
    RefreshWith([](int32_t i, int k) { return ClassifyFloorEdgeIndexed(edges, i, k); });
}

void RefreshEdgeFlagsLiteral() { RefreshWith(ClassifyFloorEdge); }
