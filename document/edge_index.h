// edge_index.h — the hash indexes wall generation and the edge flags build for one
// operation, and the searches over them. Each search answers exactly what the plain
// scan in table order answers (first match wins, same tie rules); walls.h keeps the
// plain scans as the reference.
#pragma once

#include <cstdint>

#include "base/key_index.h"
#include "document/floor_edges.h"

// Ground key of a vertex (x and z).
inline uint32_t GroundKeyOf(const MapVertex& v) { return GroundKey(v.x, v.z); }

// Files every floor edge (polygon p, edge k, both ends in the vertex table) under the
// segment of its two ends as the value p * 4 + k, in table order.
void BuildFloorEdgeIndex(KeyIndex& index);

// Files every wall of the previous generation under the position (x, y, z) of each of
// its corners, once per wall, walls in table order.
void BuildPreviousWallIndex(KeyIndex& index);

// True when each of the n corners lies (equal x, y, z) at one of the wall's corners in
// `side`; corner order plays no part and a corner counts once.
inline bool WallHasCorners(const MapPolygon& wall, const SideVertex* side, const SideVertex* corners, int n) {
    const int wallCorners = PolygonCornerCount(wall);
    int matched = 0;
    for (int c = 0; c < n; ++c) {
        for (int k = 0; k < wallCorners; ++k) {
            const uint16_t si = wall.vertexIndex[k];
            if (si < MAX_SIDE_VERTICES && SameXYZ(side[si], corners[c])) {
                ++matched;
                break;
            }
        }
    }
    return matched >= n;
}

// How edge P-Q of some floor bears on the edge A-B being classified: -1 not the same
// edge, 0 the same edge at the same height at A's end, 1 the same edge with a step.
inline int CompareFloorEdge(const MapVertex& A, const MapVertex& B, const MapVertex& P, const MapVertex& Q) {
    if (SameXZ(P, A) && SameXZ(Q, B)) return P.y != A.y ? 1 : 0;
    if (SameXZ(Q, A) && SameXZ(P, B)) return Q.y != A.y ? 1 : 0;
    return -1;
}

// FindNeighbour over a floor edge index built from the current floors.
int32_t FindNeighbourIndexed(const KeyIndex& edges, const MapVertex& a, const MapVertex& b, int32_t self);

// FindPreviousWall over a previous-wall index built from the current inactive bank.
int32_t FindPreviousWallIndexed(const KeyIndex& corners, const SideVertex* wanted, int n);

// ClassifyFloorEdge over a floor edge index built from the current floors.
uint8_t ClassifyFloorEdgeIndexed(const KeyIndex& edges, int32_t i, int k);
