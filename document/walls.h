// walls.h — wall generation from tile corner heights and the two wall banks.
#pragma once

#include <cstdint>

#include "document/map_document.h"

// Rebuilds every wall from the floor polygons into the other wall bank and makes it
// active; walls lying exactly where a previous wall lay inherit its texture, uv and
// colour, and the others take after the previous wall on their floor edge that shares
// their heights the most (walls_on_edge.h). Stops adding walls when the bank is full
// and warns once. Ends with ComputeVertexLighting and sets edgeFlagsDirty. False when
// walls were left out because the bank was full (the walls that fit are kept).
bool RegenerateWalls();

// The walls and wall corners a regeneration of the floors as they are would make,
// beyond the bank's capacity too. Changes nothing.
struct WallDemand {
    int walls = 0;
    int sideVertices = 0;
};
WallDemand CountWallsNeeded();

// Makes bank 0 active with no side vertices; numWalls is left alone.
void ResetWallBanks();

// The searches wall generation is built from: first match in table order wins. During a
// regeneration they use its hash indexes, otherwise they scan the tables.

// First floor polygon other than `self` having an edge whose ends lie at the (x, z) of
// a and b, in either direction; heights are ignored. -1 if none.
int32_t FindNeighbour(const MapVertex& a, const MapVertex& b, int32_t self);

// First corner of floor polygon `poly` at v's (x, z) with a y smaller (higher) than
// v's, or nullptr.
const MapVertex* HigherCorner(int32_t poly, const MapVertex& v);

// True when corners 0 and 2 of floor polygon `poly` have different heights.
bool IsSloped(int32_t poly);

// First wall of the previous generation (inactive bank, previousNumWalls walls) having
// every one of the n corners among its own (equal x, y and z; order ignored). -1 if none.
int32_t FindPreviousWall(const SideVertex* corners, int n);

// Appends a wall with default texture state, uv and a random colour. Return false,
// writing nothing, when the active bank has no room.
bool AddTriangleWall(const SideVertex& p0, const SideVertex& p1, const SideVertex& p2);
bool AddQuadWall(const SideVertex& p0, const SideVertex& p1, const SideVertex& p2, const SideVertex& p3);

// Appends one wall (n = 3 or 4 corners) and lets it inherit from the matching
// previous wall. Returns the new wall's index, or -1 when the bank is full.
int32_t EmitWall(const SideVertex* corners, int n);

// The reference versions: the same operations done with plain scans over the tables
// in table order, as slow as they are simple. RegenerateWalls and the searches above
// give exactly the same tables through hash indexes; tests and benchmarks compare the
// two.
bool RegenerateWallsLiteral();
int32_t FindNeighbourLiteral(const MapVertex& a, const MapVertex& b, int32_t self);
int32_t FindPreviousWallLiteral(const SideVertex* corners, int n);
