// block_geometry.cpp — tile cells, wall edges and wall fronts.
#include "document/block_geometry.h"

#include "document/floor_edges.h"

bool FindWallEdge(const MapPolygon& wall, const SideVertex* side, WallEdge* edge) {
    const int count = PolygonCornerCount(wall);
    int32_t px[2], pz[2];
    int points = 0;
    for (int k = 0; k < count; ++k) {
        const uint16_t si = wall.vertexIndex[k];
        if (si >= MAX_SIDE_VERTICES) return false;
        const SideVertex& v = side[si];
        bool known = false;
        for (int p = 0; p < points; ++p)
            known = known || (px[p] == v.x && pz[p] == v.z);
        if (known) continue;
        if (points == 2) return false;
        px[points] = v.x, pz[points] = v.z, ++points;
    }
    if (points != 2) return false;
    const int32_t dx = px[1] - px[0], dz = pz[1] - pz[0];
    if (dz == 0 && (dx == TILESIZE || dx == -TILESIZE)) {
        *edge = {dx > 0 ? px[0] : px[1], pz[0], true};
        return true;
    }
    if (dx == 0 && (dz == TILESIZE || dz == -TILESIZE)) {
        *edge = {px[0], dz > 0 ? pz[0] : pz[1], false};
        return true;
    }
    return false;
}

bool EdgeTouchesCells(const WallEdge& edge, const CellMap& cells) {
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
    const int64_t nx = ay * bz - az * by, nz = ax * by - ay * bx;
    *frontX = (nx > 0) - (nx < 0);
    *frontZ = (nz > 0) - (nz < 0);
}
