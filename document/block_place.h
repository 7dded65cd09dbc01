// block_place.h — putting a block into the map: as new tiles (paste) or by moving the
// tiles it was taken from (move, turn, mirror in place).
#pragma once

#include "document/block.h"

// Places the block with its origin at (block.originX, block.originZ).
//
// Without `source` (a paste): each tile goes onto its cell, resetting the floor already
// there (as adding a tile does) or as a new floor quad; the entities are added.
// With `source` (the records the block was taken from, the block since moved, turned or
// mirrored): each tile is written into the floor it came from, other floors on the
// tiles' cells are removed, the entities are moved.
// Either way the tiles take the block's heights, textures, texture coordinates and
// colours, the walls are regenerated, walls on the tiles' edges take the texture of the
// block's wall at the same place (or else on the same edge facing the same way, a wall
// of another shape showing it at its own heights, a wall without area facing either
// way), the
// lighting is recomputed, the edge flags refreshed and the placed tiles become the
// selection. A block that does not fit the tables or the 16-bit world is refused before
// anything changes, with a message naming the short table and by how much.
// Returns false when refused. Records no undo step (block_edits.h does).
bool PlaceBlock(const Block& block, const BlockSource* source);

// Gives a polygon a texture taken by name: the slot `texId` while it still holds that
// name, else the library's texture of that name, else the name kept as missing; with no
// name, `texId` as it is.
void ApplyTextureByName(MapPolygon& polygon, int32_t state, int32_t texId, const std::string& name);
