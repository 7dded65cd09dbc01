// block.cpp — taking the selected tiles as a block, and turning or mirroring a block.
#include "document/block.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "document/block_geometry.h"
#include "document/floor_edges.h"
#include "document/floors.h"
#include "document/texture_names.h"

namespace {

// The entity's position as a point of the ground, the cells whose closed box holds it.
bool EntityOnCells(const Entity& e, const CellMap& cells, int32_t originX, int32_t originZ) {
    // Positions are converted to tile units from the origin, so cell boundaries fall on whole
    // numbers.
    const double u = (static_cast<double>(e.x) - originX) / TILESIZE;
    const double w = (static_cast<double>(e.z) - originZ) / TILESIZE;
    if (!std::isfinite(u) || !std::isfinite(w)) return false;
    const double fu = std::floor(u), fw = std::floor(w);
    // The 1e6 bound keeps the later int32_t casts of the cell numbers in range.
    if (std::fabs(fu) > 1e6 || std::fabs(fw) > 1e6) return false;
    // A coordinate that is exactly whole lies on the edge between two cells, so the cell below is
    // tried too; up to four cells are checked. For example, u = 2 tries cells 2 and 1.
    for (int i = 0; i <= (u == fu ? 1 : 0); ++i)
        for (int j = 0; j <= (w == fw ? 1 : 0); ++j) {
            const int32_t cx = originX + static_cast<int32_t>(fu - i) * TILESIZE;
            const int32_t cz = originZ + static_cast<int32_t>(fw - j) * TILESIZE;
            if (cells.count(CellKey(cx, cz))) return true;
        }
    return false;
}

void CopyAppearance(const MapPolygon& p, int32_t* state, int32_t* texId, std::string* texture,
                    uint8_t colour[3]) {
    *state = p.textureState;
    *texId = p.TexId;
    *texture = PolygonTextureName(p);
    for (int c = 0; c < 3; ++c)
        colour[c] = p.colour[c];
}

// A point of the ground turned about the block's centre, given doubled so that it may
// lie on half a tile; whole units (int64_t) or exact reals (double).
struct GroundTurn {
    BlockTurn turn;
    int64_t px2, pz2; // twice the centre

    template <typename T> void Apply(T x, T z, T* ox, T* oz) const {
        // Doubled offsets from the doubled pivot stay whole even when the pivot lies on half a
        // tile.
        const T dx = 2 * x - T(px2), dz = 2 * z - T(pz2);
        T rx = dx, rz = dz;
        switch (turn) {
        // Clockwise maps an offset (dx, dz) to (dz, -dx): up, (0, 1), becomes right, (1, 0).
        case TURN_CLOCKWISE:
            rx = dz, rz = -dx;
            break;
        case TURN_ANTICLOCKWISE:
            rx = -dz, rz = dx;
            break;
        case MIRROR_LEFT_RIGHT:
            rx = -dx;
            break;
        case MIRROR_FRONT_BACK:
            rz = -dz;
            break;
        }
        *ox = (rx + T(px2)) / 2, *oz = (rz + T(pz2)) / 2;
    }
    // A direction (no centre).
    void Direction(int32_t x, int32_t z, int32_t* ox, int32_t* oz) const {
        int64_t a, b;
        // Turning about a zero pivot changes only the direction, so a front of (0, 1) turned
        // clockwise becomes (1, 0).
        const GroundTurn about0 = {turn, 0, 0};
        about0.Apply<int64_t>(x, z, &a, &b);
        *ox = static_cast<int32_t>(a), *oz = static_cast<int32_t>(b);
    }
};

// x / y rounded down, for y > 0.
int64_t FloorDivide(int64_t x, int64_t y) {
    // C++ division truncates toward zero, so negative x is divided as a positive number, rounded
    // up and negated: x = -5, y = 4 gives -2, the floor of -1.25.
    return x >= 0 ? x / y : -((-x + y - 1) / y);
}

// Twice the point the block turns or mirrors about, in world units (see TransformBlock).
void BlockPivot(const Block& block, bool turning, int64_t* px2, int64_t* pz2) {
    *px2 = 2 * int64_t(block.originX) + int64_t(block.width) * TILESIZE;
    *pz2 = 2 * int64_t(block.originZ) + int64_t(block.depth) * TILESIZE;
    // Mirrors, and turns whose width and depth have the same parity, use the true centre.
    if (!turning || block.width % 2 == block.depth % 2) return;
    // The centre lies half a tile off the grid along the odd side: of the two grid points
    // half a tile either side of it, the one whose tile numbers add up to an even number.
    int64_t* odd = block.width % 2 ? px2 : pz2;
    *odd -= TILESIZE;
    // Example: origin (0, 0), width 3, depth 2. px2 = 3T shifts to 2T and pz2 = 2T, so the point
    // is (T, T); its tile numbers 1 + 1 are even, so it stays. The shift also keeps px2 - pz2
    // even.
    if ((FloorDivide(*px2 / 2, TILESIZE) + FloorDivide(*pz2 / 2, TILESIZE)) & 1) *odd += 2 * TILESIZE;
}

} // namespace

bool FloorTileCell(const MapPolygon& floor, int32_t* x0, int32_t* z0) {
    if (floor.vertexCount != 4) return false;
    const GroundBox b = FloorGroundBox(floor);
    if (b.x1 - b.x0 != TILESIZE || b.z1 - b.z0 != TILESIZE) return false;
    int seen = 0;
    for (int k = 0; k < 4; ++k) {
        const MapVertex* v = FloorCorner(floor, k);
        const int c = v ? TileCornerAt(b.x0, b.z0, v->x, v->z) : -1;
        // A corner must lie on one of the tile's four corners and no corner may be used twice, so
        // degenerate quads with a repeated corner are refused.
        if (c < 0 || (seen & (1 << c))) return false;
        seen |= 1 << c;
    }
    *x0 = b.x0, *z0 = b.z0;
    return true;
}

int TileCornerAt(int32_t x0, int32_t z0, int32_t x, int32_t z) {
    const int32_t dx = x - x0, dz = z - z0;
    if ((dx != 0 && dx != TILESIZE) || (dz != 0 && dz != TILESIZE)) return -1;
    // dx = 0, dz = 0 gives 0, (T, 0) gives 1, (T, T) gives 2 and (0, T) gives 3, matching the
    // order in block.h.
    static const int CORNER[2][2] = {{0, 3}, {1, 2}}; // [dx != 0][dz != 0]
    return CORNER[dx != 0][dz != 0];
}

bool TakeSelectedBlock(Block* block, BlockSource* source) {
    *block = Block();
    BlockSource taken;
    // The tiles, with their world cells, in the order of the selection.
    std::vector<std::pair<int32_t, int32_t>> cellOf;
    CellMap cells;
    // Only the first MAX_SELECTION entries are read, however large numSelected is.
    const int count = std::min<int>(doc.numSelected, MAX_SELECTION);
    int32_t minX = INT32_MAX, minZ = INT32_MAX, maxX = INT32_MIN, maxZ = INT32_MIN;
    for (int s = 0; s < count; ++s) {
        const SelectionEntry& e = doc.selection[s];
        if (e.kind != SELECT_FLOOR || e.index < 0 || e.index >= doc.numFloors) continue;
        int32_t x0, z0;
        if (!FloorTileCell(doc.floors[e.index], &x0, &z0)) continue;
        // A tile is off the grid when its corner is not a whole number of tiles from the first
        // accepted tile's corner.
        if (!cellOf.empty() && ((x0 - cellOf[0].first) % TILESIZE || (z0 - cellOf[0].second) % TILESIZE))
            continue;
        // The cell maps to the tile's index in cellOf; a second tile on the same cell is refused.
        if (!cells.emplace(CellKey(x0, z0), static_cast<int32_t>(cellOf.size())).second) continue;
        cellOf.push_back({x0, z0});
        taken.floors.push_back(e.index);
        minX = std::min(minX, x0), minZ = std::min(minZ, z0);
        maxX = std::max(maxX, x0), maxZ = std::max(maxZ, z0);
    }
    if (cellOf.empty()) return false;
    block->originX = minX, block->originZ = minZ;
    // Tiles with x corners at 0 and 2T give a width of 3, gaps included.
    block->width = (maxX - minX) / TILESIZE + 1;
    block->depth = (maxZ - minZ) / TILESIZE + 1;

    for (size_t t = 0; t < cellOf.size(); ++t) {
        const MapPolygon& floor = doc.floors[taken.floors[t]];
        BlockTile tile = {};
        tile.cellX = (cellOf[t].first - minX) / TILESIZE;
        tile.cellZ = (cellOf[t].second - minZ) / TILESIZE;
        for (int k = 0; k < 4; ++k) {
            const MapVertex& v = *FloorCorner(floor, k);
            // FloorTileCell has already checked every corner, so c is 0 to 3 here; each polygon
            // corner's height and uv move to its fixed corner slot.
            const int c = TileCornerAt(cellOf[t].first, cellOf[t].second, v.x, v.z);
            tile.height[c] = v.y;
            tile.uv[c] = floor.uv[k];
        }
        CopyAppearance(floor, &tile.textureState, &tile.texId, &tile.texture, tile.colour);
        block->tiles.push_back(tile);
    }

    const MapPolygon* walls = ActiveWalls();
    const SideVertex* side = ActiveSideVertices();
    for (int32_t w = 0; w < std::min<int32_t>(doc.numWalls, MAX_WALLS); ++w) {
        WallEdge edge;
        if (!FindWallEdge(walls[w], side, &edge) || !EdgeTouchesCells(edge, cells)) continue;
        const MapPolygon& wall = walls[w];
        BlockWall bw = {};
        bw.cornerCount = PolygonCornerCount(wall);
        for (int k = 0; k < 4; ++k) {
            // A triangle's fourth slot repeats its first corner's position.
            const SideVertex& v = side[wall.vertexIndex[k < bw.cornerCount ? k : 0]];
            bw.x[k] = v.x - minX, bw.y[k] = v.y, bw.z[k] = v.z - minZ;
            bw.uv[k] = wall.uv[k];
        }
        bw.unusedCorner = wall.vertexIndex[3];
        WallFront(wall, side, &bw.frontX, &bw.frontZ);
        CopyAppearance(wall, &bw.textureState, &bw.texId, &bw.texture, bw.colour);
        block->walls.push_back(bw);
    }

    for (int32_t e = 0; e < std::min<int32_t>(doc.numEntities, MAX_ENTITIES); ++e) {
        if (!EntityOnCells(doc.entities[e], cells, minX, minZ)) continue;
        const Entity& entity = doc.entities[e];
        // Entities keep their exact position as a double offset from the origin; they are taken in
        // increasing index order.
        block->entities.push_back({entity, double(entity.x) - minX, double(entity.z) - minZ});
        taken.entities.push_back(e);
    }
    // `source` is written only on success, while *block was reset at the start, so a false result
    // leaves it empty.
    if (source) *source = std::move(taken);
    return true;
}

Block TransformBlock(const Block& block, BlockTurn turn) {
    const bool turning = turn == TURN_CLOCKWISE || turn == TURN_ANTICLOCKWISE;
    int64_t px2, pz2;
    BlockPivot(block, turning, &px2, &pz2);
    const GroundTurn g = {turn, px2, pz2};

    Block out;
    // A quarter turn swaps width and depth.
    out.width = turning ? block.depth : block.width;
    out.depth = turning ? block.width : block.depth;
    // The new origin: the turned box's smallest corner.
    int64_t ax, az, bx, bz;
    g.Apply<int64_t>(block.originX, block.originZ, &ax, &az);
    g.Apply<int64_t>(block.originX + int64_t(block.width) * TILESIZE,
                     block.originZ + int64_t(block.depth) * TILESIZE, &bx, &bz);
    // The turned box's smallest corner is the smaller of the two turned opposite corners on each
    // axis.
    const int64_t newX = std::min(ax, bx), newZ = std::min(az, bz);
    out.originX = static_cast<int32_t>(newX), out.originZ = static_cast<int32_t>(newZ);

    for (const BlockTile& t : block.tiles) {
        BlockTile n = t;
        int64_t cx[4], cz[4];
        for (int k = 0; k < 4; ++k) {
            // Corners k = 1, 2 lie one tile along x and k = 2, 3 one tile along z, as in block.h.
            const int32_t x = block.originX + (t.cellX + (k == 1 || k == 2)) * TILESIZE;
            const int32_t z = block.originZ + (t.cellZ + (k >= 2)) * TILESIZE;
            g.Apply<int64_t>(x, z, &cx[k], &cz[k]);
        }
        const int64_t x0 = *std::min_element(cx, cx + 4), z0 = *std::min_element(cz, cz + 4);
        n.cellX = static_cast<int32_t>((x0 - newX) / TILESIZE);
        n.cellZ = static_cast<int32_t>((z0 - newZ) / TILESIZE);
        for (int k = 0; k < 4; ++k) {
            const int c =
                TileCornerAt(0, 0, static_cast<int32_t>(cx[k] - x0), static_cast<int32_t>(cz[k] - z0));
            n.height[c] = t.height[k];
            n.uv[c] = t.uv[k];
        }
        out.tiles.push_back(n);
    }
    for (const BlockWall& w : block.walls) {
        BlockWall n = w;
        for (int k = 0; k < 4; ++k) {
            int64_t x, z;
            g.Apply<int64_t>(block.originX + int64_t(w.x[k]), block.originZ + int64_t(w.z[k]), &x, &z);
            n.x[k] = static_cast<int32_t>(x - newX), n.z[k] = static_cast<int32_t>(z - newZ);
        }
        g.Direction(w.frontX, w.frontZ, &n.frontX, &n.frontZ);
        out.walls.push_back(n);
    }
    for (const BlockEntity& e : block.entities) {
        BlockEntity n = e;
        // Turning in double keeps an entity's fractional position without rounding.
        g.Apply<double>(block.originX + e.x, block.originZ + e.z, &n.x, &n.z);
        n.x -= double(newX), n.z -= double(newZ);
        out.entities.push_back(n);
    }
    return out;
}
