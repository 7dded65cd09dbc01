// floors.cpp — adding floor tiles and finding the floor polygon on a cell.
#include "document/floors.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/host.h"
#include "document/map_document.h"
#include "document/texture_names.h"

namespace {

// True when `p` shares x and z with one of the polygon's corners.
bool FloorHasCornerAt(const MapPolygon& poly, const MapVertex& p) {
    const int count = poly.vertexCount < 4 ? poly.vertexCount : 4;
    for (int c = 0; c < count; ++c) {
        const uint16_t vi = poly.vertexIndex[c];
        if (vi >= MAX_VERTICES) continue;
        const MapVertex& v = doc.vertices[vi];
        if (v.x == p.x && v.z == p.z) return true;
    }
    return false;
}

// True when the far corners of the tile at `origin` still fit in 16 bits.
bool TileFitsInWorld(const MapVertex& origin) {
    return origin.x <= INT16_MAX - TILESIZE && origin.z <= INT16_MAX - TILESIZE;
}

// True when a tile with its smallest corner at (x, z) fits in 16-bit world coordinates.
bool TileFits(int32_t x, int32_t z) {
    return x >= INT16_MIN && z >= INT16_MIN && x + TILESIZE <= INT16_MAX && z + TILESIZE <= INT16_MAX;
}

}  // namespace

int32_t FindFloorAt(const MapVertex* points, int n) {
    for (int32_t i = 0; i < doc.numFloors; ++i) {
        bool all = true;
        for (int p = 0; p < n && all; ++p) all = FloorHasCornerAt(doc.floors[i], points[p]);
        if (all) return i;
    }
    return -1;
}

GroundBox FloorGroundBox(const MapPolygon& floor) {
    GroundBox b = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    const int corners = floor.vertexCount < 4 ? floor.vertexCount : 4;
    for (int k = 0; k < corners; ++k) {
        if (floor.vertexIndex[k] >= MAX_VERTICES) continue;
        const MapVertex& v = doc.vertices[floor.vertexIndex[k]];
        b.x0 = std::min<int>(b.x0, v.x), b.x1 = std::max<int>(b.x1, v.x);
        b.z0 = std::min<int>(b.z0, v.z), b.z1 = std::max<int>(b.z1, v.z);
    }
    return b;
}

// Adds or resets the tile on one grid cell. Warns when the vertex or floor table is
// full; a new tile is then refused (nothing is written), while an existing tile, which
// needs no new slot, is still reset. Returns the polygon index or -1 when refused.
int AddFloorTile(MapVertex origin) {
    const bool verticesFull = doc.numVertices + 4 > MAX_VERTICES;
    const bool floorsFull = doc.numFloors >= MAX_FLOORS;
    if (verticesFull)
        HostMessageBox("Verts list dangerously close to overflowing!!", nullptr, false, ICON_WARNING);
    if (floorsFull) HostMessageBox("Polys list dangerously close to overflowing!!", nullptr, false, ICON_WARNING);

    // The far corners would wrap around the 16-bit world: refuse the cell.
    if (!TileFitsInWorld(origin)) {
        HostBeepSound(BEEP_WARNING);
        return -1;
    }

    MapVertex corners[4];
    for (int k = 0; k < 4; ++k) {
        corners[k] = origin;
        corners[k].reserved = 0;
    }
    corners[1].x = static_cast<int16_t>(origin.x + TILESIZE);
    corners[2].x = static_cast<int16_t>(origin.x + TILESIZE);
    corners[2].z = static_cast<int16_t>(origin.z + TILESIZE);
    corners[3].z = static_cast<int16_t>(origin.z + TILESIZE);

    int32_t target = FindFloorAt(corners, 4);
    const bool isNew = target == -1;
    if (isNew) {
        if (verticesFull || floorsFull) return -1;
        target = doc.numFloors;
        MapPolygon& poly = doc.floors[target];
        for (int k = 0; k < 4; ++k) {
            doc.vertices[doc.numVertices + k] = corners[k];
            poly.vertexIndex[k] = static_cast<uint16_t>(doc.numVertices + k);
            poly.edgeFlags[k] = 1;
        }
        poly.vertexCount = 4;
        // A new tile gets the fields a fresh table's slot holds, not those of a polygon
        // deleted from the slot before: its bytes are the same whatever came before.
        poly.reserved1 = 0;
        poly.TexId = NewPolygonTexId();
        poly.reserved2 = 0;
        poly.keptName = 0;
        poly.uv[0] = {0.0, 0.0};
        poly.uv[1] = {1.0, 0.0};
        poly.uv[2] = {1.0, 1.0};
        poly.uv[3] = {0.0, 1.0};
    } else {
        // Flatten the tile in place: its corner records, in corner order, take the new
        // corners; everything else but colour and state stays.
        MapPolygon& poly = doc.floors[target];
        for (int k = 0; k < 4; ++k) {
            const uint16_t vi = poly.vertexIndex[k];
            if (vi < MAX_VERTICES) doc.vertices[vi] = corners[k];
        }
    }

    MapPolygon& poly = doc.floors[target];
    poly.colour[0] = RandomColourComponent();
    poly.colour[1] = RandomColourComponent();
    poly.colour[2] = RandomColourComponent();
    if (isNew) {
        doc.numFloors += 1;
        doc.numVertices += 4;
    }
    doc.edgeFlagsDirty = 1;
    poly.textureState = TEXTURE_STATE_UNTEXTURED;
    return target;
}

void AddTilesInRect(const GridRect& r) {
    for (int32_t x = r.x0; x < r.x1; x += TILESIZE) {
        for (int32_t z = r.z1; z < r.z0; z += TILESIZE) {
            if (!TileFits(x, z)) continue;
            MapVertex origin = {static_cast<int16_t>(x), doc.workPlane.y, static_cast<int16_t>(z), 0};
            // A full table has already warned; stop rather than warn for every cell.
            if (AddFloorTile(origin) < 0) return;
        }
    }
}
