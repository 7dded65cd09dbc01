// block_geometry.h — the ground geometry blocks are built on: tile cells by their
// smallest corner, the tile edge a wall stands on and the side it faces.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "document/map_document.h"

// Key of a cell by its smallest corner (world x and z).
inline uint64_t CellKey(int64_t x0, int64_t z0) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x0)) << 32) | static_cast<uint32_t>(z0);
}
// Cells by key, each with a number (a tile's place in a list).
using CellMap = std::unordered_map<uint64_t, int32_t>;

// The tile edge a wall stands on: from (x, z) one TILESIZE along x (alongX) or along z.
struct WallEdge {
    int32_t x, z;
    bool alongX;
};

// The edge under the wall: its corners must stand on exactly two ground points one tile
// apart along x or z. False for any other wall.
bool FindWallEdge(const MapPolygon& wall, const SideVertex* side, WallEdge* edge);

// True when one of the two cells beside the edge is in `cells`.
bool EdgeTouchesCells(const WallEdge& edge, const CellMap& cells);

// The side the wall faces, from the turn of its first three corners: -1, 0 or 1 along x
// and z (walls face the lower floor).
void WallFront(const MapPolygon& wall, const SideVertex* side, int32_t* frontX, int32_t* frontZ);
