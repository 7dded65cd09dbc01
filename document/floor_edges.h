// floor_edges.h — reading the corners and edges of floor polygons safely.
#pragma once

#include <cstdint>

#include "document/map_document.h"

// Corners a polygon really has: its vertexCount, kept within 0..4.
inline int PolygonCornerCount(const MapPolygon& poly) {
    return poly.vertexCount < 0 ? 0 : (poly.vertexCount > 4 ? 4 : poly.vertexCount);
}

// Corner k of a floor polygon, or nullptr when its index lies outside the vertex table.
inline const MapVertex* FloorCorner(const MapPolygon& poly, int k) {
    const uint16_t vi = poly.vertexIndex[k];
    return vi < MAX_VERTICES ? &doc.vertices[vi] : nullptr;
}

// The corner edge k ends at: the next corner, wrapping after the last real corner
// (a quad's edge 3 ends at corner 0, a triangle's edge 2 as well).
inline int NextCorner(const MapPolygon& poly, int k) {
    const int count = PolygonCornerCount(poly);
    return count > 0 ? (k + 1) % count : 0;
}

// The two ends of edge k of a floor polygon; false when either lies outside the table.
inline bool FloorEdge(const MapPolygon& poly, int k, const MapVertex** from, const MapVertex** to) {
    *from = FloorCorner(poly, k);
    *to = FloorCorner(poly, NextCorner(poly, k));
    return *from && *to;
}

inline bool SameXZ(const MapVertex& a, const MapVertex& b) { return a.x == b.x && a.z == b.z; }
inline bool SameXYZ(const MapVertex& a, const MapVertex& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
