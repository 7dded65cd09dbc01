// block_geometry.cpp — tile cells, wall edges and wall fronts.
#include "document/block_geometry.h"

#include "document/floor_edges.h"
#include "document/walls_on_edge.h"

// Only a step of exactly one TILESIZE along one axis is an edge, kept from its smaller end: from
// (x + TILESIZE, z) to (x, z), dx is -TILESIZE and the edge is (x, z, along x).
bool FindWallEdge(const MapPolygon& wall, const SideVertex* side, WallEdge* edge) {
    WallPlace place;
    if (!PlaceOfWall(wall, side, &place)) return false;
    const int32_t dx = place.x1 - place.x0, dz = place.z1 - place.z0;
    if (dz == 0 && (dx == TILESIZE || dx == -TILESIZE)) {
        *edge = {dx > 0 ? place.x0 : place.x1, place.z0, true};
        return true;
    }
    if (dx == 0 && (dz == TILESIZE || dz == -TILESIZE)) {
        *edge = {place.x0, dz > 0 ? place.z0 : place.z1, false};
        return true;
    }
    return false;
}

bool EdgeTouchesCells(const WallEdge& edge, const CellMap& cells) {
    // An edge along x at (x, z) lies between the cells keyed (x, z) and (x, z - TILESIZE); one
    // along z lies between (x, z) and (x - TILESIZE, z).
    const int64_t bx = edge.alongX ? edge.x : int64_t(edge.x) - TILESIZE;
    const int64_t bz = edge.alongX ? int64_t(edge.z) - TILESIZE : edge.z;
    return cells.count(CellKey(edge.x, edge.z)) || cells.count(CellKey(bx, bz));
}

void WallFront(const MapPolygon& wall, const SideVertex* side, int32_t* frontX, int32_t* frontZ) {
    *frontX = *frontZ = 0;
    if (PolygonCornerCount(wall) < 3) return;
    const SideVertex* c[3];
    for (int k = 0; k < 3; ++k) {
        if (wall.vertexIndex[k] >= MAX_SIDE_VERTICES) return;
        c[k] = &side[wall.vertexIndex[k]];
    }
    const int64_t ax = c[1]->x - c[0]->x, ay = c[1]->y - c[0]->y, az = c[1]->z - c[0]->z;
    const int64_t bx = c[2]->x - c[0]->x, by = c[2]->y - c[0]->y, bz = c[2]->z - c[0]->z;
    // These are the x and z parts of the cross product of the first two sides; three corners in a
    // line give 0, 0.
    const int64_t nx = ay * bz - az * by, nz = ax * by - ay * bx;
    *frontX = (nx > 0) - (nx < 0);
    *frontZ = (nz > 0) - (nz < 0);
}
