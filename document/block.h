// block.h — a block of floor tiles: the selected tiles with their textures, the walls
// on their edges and the entities standing over them, taken from the map as one record
// that can be turned, mirrored and placed elsewhere (block_place.h).
//
// A block tile is a floor quad covering exactly one TILESIZE x TILESIZE square; its
// corners are written in the order (x0, z0), (x0 + T, z0), (x0 + T, z0 + T), (x0, z0 + T)
// whatever the order of the polygon's own corners. Cells are counted in tiles from the
// block's origin, the smallest corner of all its tiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/map_document.h"

// One tile: its cell, the heights and texture coordinates of its four corners.
struct BlockTile {
    int32_t cellX, cellZ; // from the block's origin, in tiles (0 .. width-1, 0 .. depth-1)
    int16_t height[4];    // y of each corner, in the order above
    int32_t textureState; // TEXTURE_STATE_TEXTURED or TEXTURE_STATE_UNTEXTURED
    int32_t texId;        // slot when taken; placing uses it again while it still holds `texture`
    std::string texture;  // the texture's name (PolygonTextureName); "" for none
    TexCoord uv[4];       // per corner, in the order above
    uint8_t colour[3];    // display colour
};

// One wall standing on an edge of a block tile, between two block tiles or on the border.
struct BlockWall {
    int32_t cornerCount;      // 3 or 4
    int32_t x[4], y[4], z[4]; // corners: x and z from the block's origin, y as in the map
    int32_t frontX, frontZ;   // the side the wall faces: -1, 0 or 1 along x and z
    int32_t textureState;
    int32_t texId;
    std::string texture;
    TexCoord uv[4];
    uint8_t colour[3];
    // A triangle's fourth corner index, which means nothing but is saved: carried so that
    // a block turned back in place gives the same bytes. Not part of the text form.
    uint16_t unusedCorner;
};

// One entity standing on a block tile.
struct BlockEntity {
    Entity record; // as in the map; its x and z are the world position when taken
    double x, z;   // position from the block's origin
};

struct Block {
    int32_t originX = 0, originZ = 0; // world position of the origin where the block was taken
    int32_t width = 0, depth = 0;     // cells covered along x and z
    std::vector<BlockTile> tiles;
    std::vector<BlockWall> walls;
    std::vector<BlockEntity> entities;
};

// The map's records a block was taken from: tiles[i] came from doc.floors[floors[i]],
// entities[i] is doc.entities[entities[i]].
struct BlockSource {
    std::vector<int32_t> floors;
    std::vector<int32_t> entities;
};

// The ways a block turns; about its centre (see TransformBlock).
enum BlockTurn {
    TURN_CLOCKWISE, // as seen in the top view (+z up, +x right): up becomes right
    TURN_ANTICLOCKWISE,
    MIRROR_LEFT_RIGHT, // x mirrored
    MIRROR_FRONT_BACK, // z mirrored
};

// Takes the selected floor tiles as a block (selected walls, floor triangles and floors
// that are not one tile are left out, as are tiles off the grid of the first selected
// tile or on a cell taken already); `source` (may be null) receives where each part came
// from. An entity belongs to the block when its x and z lie on one of the tiles, edges
// included. False, with an empty block, when no selected floor is a tile.
bool TakeSelectedBlock(Block* block, BlockSource* source);

// The block turned or mirrored about its centre, origin included (the new origin is the
// smallest corner of the turned tiles). Mirrors, and turns of a block whose width and
// depth are both even or both odd, keep the centre exactly. Otherwise no point a quarter
// turn keeps the tiles on the grid about lies on the centre, which is half a tile off the
// grid along the odd side: the block turns about the grid point half a tile from its
// centre whose tile numbers along x and z (world position / TILESIZE, rounded down) add up
// to an even number. That point is again half a tile from the turned block's centre, with
// the same even sum, so every further turn of the block, either way, is about the same
// point: four turns, or a turn and its reverse, give the block back where it was.
Block TransformBlock(const Block& block, BlockTurn turn);

// The cell of a block tile whose ground box is exactly one tile, or false for any other
// floor polygon; sets *x0 and *z0 to its smallest corner.
bool FloorTileCell(const MapPolygon& floor, int32_t* x0, int32_t* z0);

// The corner (0..3 in the order above) of the tile at (x0, z0) that lies at (x, z); -1 when
// none does.
int TileCornerAt(int32_t x0, int32_t z0, int32_t x, int32_t z);
