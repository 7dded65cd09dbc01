// edge_index.cpp — floor-edge and previous-wall indexes and the searches over them.
#include "document/edge_index.h"

namespace {

// The previous wall count clamped to 0..MAX_WALLS, so a negative or oversized previousNumWalls
// never reads past the table.
int32_t PreviousWallCount() {
    const int32_t count = doc.previousNumWalls < MAX_WALLS ? doc.previousNumWalls : MAX_WALLS;
    return count < 0 ? 0 : count;
}

// The floor count clamped to 0..MAX_FLOORS in the same way.
int32_t FloorCount() { return doc.numFloors < 0 ? 0 : (doc.numFloors > MAX_FLOORS ? MAX_FLOORS : doc.numFloors); }

}  // namespace

// Each polygon takes four value slots (p * 4 + k), so a value divided by 4 gives the polygon and
// the remainder gives the edge; edges with an end outside the vertex table are not filed.
void BuildFloorEdgeIndex(KeyIndex& index) {
    const int32_t floors = FloorCount();
    index.Reset(floors * 4);
    for (int32_t p = 0; p < floors; ++p) {
        const MapPolygon& poly = doc.floors[p];
        const int count = PolygonCornerCount(poly);
        for (int k = 0; k < count; ++k) {
            const MapVertex *P, *Q;
            if (FloorEdge(poly, k, &P, &Q)) index.Add(SegmentKey(GroundKeyOf(*P), GroundKeyOf(*Q)), p * 4 + k);
        }
    }
}

// AddOnce files a wall once under a position even when two of its corners share that position.
void BuildPreviousWallIndex(KeyIndex& index) {
    const int32_t count = PreviousWallCount();
    const MapPolygon* walls = PreviousWalls();
    const SideVertex* side = PreviousSideVertices();
    index.Reset(count * 4);
    for (int32_t w = 0; w < count; ++w) {
        const MapPolygon& wall = walls[w];
        const int corners = PolygonCornerCount(wall);
        for (int k = 0; k < corners; ++k) {
            const uint16_t si = wall.vertexIndex[k];
            if (si < MAX_SIDE_VERTICES) {
                const SideVertex& v = side[si];
                index.AddOnce(SpaceKey(v.x, v.y, v.z), w);
            }
        }
    }
}

// Values are filed in table order, so the first polygon other than self is the one a plain scan
// would find first.
int32_t FindNeighbourIndexed(const KeyIndex& edges, const MapVertex& a, const MapVertex& b, int32_t self) {
    // Every edge filed under the segment joins a and b in one direction or the other.
    for (int32_t e = edges.First(SegmentKey(GroundKeyOf(a), GroundKeyOf(b))); e != -1; e = edges.Next(e)) {
        const int32_t p = edges.Value(e) / 4;
        if (p != self) return p;
    }
    return -1;
}

int32_t FindPreviousWallIndexed(const KeyIndex& corners, const SideVertex* wanted, int n) {
    const MapPolygon* walls = PreviousWalls();
    const SideVertex* side = PreviousSideVertices();
    // With no corners to match, every wall qualifies and the answer is the first one, if any.
    if (n <= 0) return PreviousWallCount() > 0 ? 0 : -1;  // nothing to match: the first wall
    // A matching wall has a corner at the first wanted corner, so it is filed there.
    const SideVertex& first = wanted[0];
    for (int32_t e = corners.First(SpaceKey(first.x, first.y, first.z)); e != -1; e = corners.Next(e)) {
        const int32_t w = corners.Value(e);
        if (WallHasCorners(walls[w], side, wanted, n)) return w;
    }
    return -1;
}

// The edge being classified is itself filed under its segment and counts once as equal. So equal <
// 2 means no other polygon shares the edge at the same height, and the edge is an outline.
uint8_t ClassifyFloorEdgeIndexed(const KeyIndex& edges, int32_t i, int k) {
    const MapVertex *A, *B;
    if (!FloorEdge(doc.floors[i], k, &A, &B)) return 1;
    int equal = 0;
    for (int32_t e = edges.First(SegmentKey(GroundKeyOf(*A), GroundKeyOf(*B))); e != -1; e = edges.Next(e)) {
        const int32_t value = edges.Value(e);
        const MapVertex *P, *Q;
        // Only edges with both ends in the table were filed, so this FloorEdge call always
        // succeeds.
        FloorEdge(doc.floors[value / 4], value % 4, &P, &Q);
        const int verdict = CompareFloorEdge(*A, *B, *P, *Q);
        // A step against any sharer makes the edge an outline, whatever the equal count.
        if (verdict == 1) return 1;
        if (verdict == 0) ++equal;
    }
    return equal < 2 ? 1 : 0;
}
