// block_place.cpp — placing a block: the room it needs, the tiles written, the walls
// regenerated and given the block's wall textures.
#include "document/block_place.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/host.h"
#include "base/key_index.h"
#include "document/block_geometry.h"
#include "document/edge_flags.h"
#include "document/floor_edges.h"
#include "document/selection.h"
#include "document/texture_names.h"
#include "document/walls.h"
#include "document/walls_on_edge.h"
#include "textures/texture_library.h"

namespace {

int64_t CellX(const Block& b, const BlockTile& t) {
    return int64_t(b.originX) + int64_t(t.cellX) * TILESIZE;
}
int64_t CellZ(const Block& b, const BlockTile& t) {
    return int64_t(b.originZ) + int64_t(t.cellZ) * TILESIZE;
}

bool TileInWorld(int64_t x0, int64_t z0) {
    return x0 >= INT16_MIN && z0 >= INT16_MIN && x0 + TILESIZE <= INT16_MAX && z0 + TILESIZE <= INT16_MAX;
}

// The first floor on each whole-tile cell, or every one of them.
struct FloorsOnCells {
    CellMap first;
    std::multimap<uint64_t, int32_t> all;

    void Build() {
        for (int32_t f = 0; f < std::min<int32_t>(doc.numFloors, MAX_FLOORS); ++f) {
            int32_t x0, z0;
            if (!FloorTileCell(doc.floors[f], &x0, &z0)) continue;
            first.emplace(CellKey(x0, z0), f);
            all.emplace(CellKey(x0, z0), f);
        }
    }
};

// Adds one table's shortfall to the message.
void NoteShort(std::string* text, const char* table, int64_t need, int64_t capacity) {
    if (need <= capacity) return;
    char part[120];
    std::snprintf(part, sizeof part, "%sthe %s table is %lld short (%d places)", text->empty() ? "" : ", ",
                  table, static_cast<long long>(need - capacity), static_cast<int>(capacity));
    *text += part;
}

void RefuseBlock(const std::string& shortTables) {
    const std::string text = "The block does not fit: " + shortTables + ". Nothing was placed.";
    HostMessageBox(text.c_str(), "Block Does Not Fit", true, ICON_WARNING);
}

// Writes tile t into floor f, whose four corners lie on one cell now (or are new).
void WriteTile(const Block& b, const BlockTile& t, MapPolygon& floor, bool fresh) {
    int32_t oldX0 = 0, oldZ0 = 0;
    if (!fresh) FloorTileCell(floor, &oldX0, &oldZ0);
    const int32_t x0 = static_cast<int32_t>(CellX(b, t)), z0 = static_cast<int32_t>(CellZ(b, t));
    for (int c = 0; c < 4; ++c) {
        MapVertex& v = doc.vertices[floor.vertexIndex[c]];
        const int k = fresh ? c : TileCornerAt(oldX0, oldZ0, v.x, v.z);
        v.x = static_cast<int16_t>(x0 + ((k == 1 || k == 2) ? TILESIZE : 0));
        v.z = static_cast<int16_t>(z0 + (k >= 2 ? TILESIZE : 0));
        v.y = t.height[k];
        floor.uv[c] = t.uv[k];
    }
    ApplyTextureByName(floor, t.textureState, t.texId, t.texture);
    std::memcpy(floor.colour, t.colour, 3);
}

// Gives floor f four new corner records in tile order; the caller made room.
void NewCorners(MapPolygon& floor) {
    for (int k = 0; k < 4; ++k) {
        doc.vertices[doc.numVertices] = MapVertex{0, 0, 0, 0};
        floor.vertexIndex[k] = static_cast<uint16_t>(doc.numVertices++);
        floor.edgeFlags[k] = 1;
    }
    floor.vertexCount = 4;
}

// Removes the marked floors, keeping the order of the others; fills newIndex.
void RemoveFloors(const std::vector<char>& doomed, std::vector<int32_t>* newIndex) {
    newIndex->assign(doc.numFloors, -1);
    int32_t kept = 0;
    for (int32_t f = 0; f < doc.numFloors; ++f) {
        if (doomed[f]) continue;
        if (kept != f) doc.floors[kept] = doc.floors[f];
        (*newIndex)[f] = kept++;
    }
    doc.numFloors = kept;
}

// The sorted positions of a wall's corners, for finding the block wall at the same place.
using CornerSet = std::array<uint64_t, 4>;
CornerSet CornersOf(const int32_t* x, const int32_t* y, const int32_t* z, int n) {
    CornerSet s;
    s.fill(UINT64_MAX);
    for (int k = 0; k < n; ++k)
        s[k] = SpaceKey(static_cast<int16_t>(x[k]), static_cast<int16_t>(y[k]), static_cast<int16_t>(z[k]));
    for (int i = 1; i < n; ++i) // insertion sort of at most four
        for (int j = i; j > 0 && s[j - 1] > s[j]; --j)
            std::swap(s[j - 1], s[j]);
    return s;
}

using EdgeKey = std::tuple<int32_t, int32_t, bool, int32_t, int32_t>; // edge, front

// A wall of another shape than the block's wall it takes after (a triangle where the
// block had a quad): the block's texture where it lay on the edge, at the wall's heights
// (TakeTextureAlongEdge); the uv as the wall has it when either is on no edge.
void UvAlongEdge(MapPolygon& wall, const SideVertex* side, const BlockWall& from, const int32_t* x,
                 const int32_t* z) {
    MapPolygon old = {};
    SideVertex corners[4];
    old.vertexCount = from.cornerCount;
    for (int k = 0; k < 4; ++k) {
        corners[k] = {static_cast<int16_t>(x[k]), static_cast<int16_t>(from.y[k]), static_cast<int16_t>(z[k]),
                      0};
        old.vertexIndex[k] = static_cast<uint16_t>(k);
        old.uv[k] = from.uv[k];
    }
    WallPlace at, oldAt;
    if (!PlaceOfWall(wall, side, &at) || !PlaceOfWall(old, corners, &oldAt)) return;
    if (at.x0 != oldAt.x0 || at.z0 != oldAt.z0 || at.x1 != oldAt.x1 || at.z1 != oldAt.z1) return;
    TakeTextureAlongEdge(wall, side, at, old, corners, oldAt);
}

// Walls on the edges of the placed tiles take the block's wall at the same corners (the
// texture coordinates following the corners), else the block's wall on the same edge
// facing the same way that comes at the same place in both tables' order (the last one
// for walls beyond).
void CarryWallTextures(const Block& b, const CellMap& placed) {
    std::map<CornerSet, int> atCorners;
    std::map<EdgeKey, std::vector<int>> onEdge;
    std::vector<std::array<int32_t, 4>> wx(b.walls.size()), wz(b.walls.size());
    for (size_t i = 0; i < b.walls.size(); ++i) {
        const BlockWall& w = b.walls[i];
        for (int k = 0; k < 4; ++k)
            wx[i][k] = b.originX + w.x[k], wz[i][k] = b.originZ + w.z[k];
        atCorners.emplace(CornersOf(wx[i].data(), w.y, wz[i].data(), w.cornerCount), static_cast<int>(i));
        MapPolygon probe = {};
        SideVertex corners[4];
        for (int k = 0; k < 4; ++k) {
            corners[k] = {static_cast<int16_t>(wx[i][k]), static_cast<int16_t>(w.y[k]),
                          static_cast<int16_t>(wz[i][k]), 0};
            probe.vertexIndex[k] = static_cast<uint16_t>(k);
        }
        probe.vertexCount = w.cornerCount;
        WallEdge edge;
        if (FindWallEdge(probe, corners, &edge))
            onEdge[EdgeKey(edge.x, edge.z, edge.alongX, w.frontX, w.frontZ)].push_back(static_cast<int>(i));
    }

    std::map<EdgeKey, size_t> used;
    MapPolygon* walls = ActiveWalls();
    const SideVertex* side = ActiveSideVertices();
    for (int32_t n = 0; n < std::min<int32_t>(doc.numWalls, MAX_WALLS); ++n) {
        MapPolygon& wall = walls[n];
        WallEdge edge;
        if (!FindWallEdge(wall, side, &edge) || !EdgeTouchesCells(edge, placed)) continue;
        const int count = PolygonCornerCount(wall);
        int32_t x[4], y[4], z[4];
        for (int k = 0; k < count; ++k) {
            const SideVertex& v = side[wall.vertexIndex[k]];
            x[k] = v.x, y[k] = v.y, z[k] = v.z;
        }
        int32_t fx, fz;
        WallFront(wall, side, &fx, &fz);
        const EdgeKey key(edge.x, edge.z, edge.alongX, fx, fz);
        const size_t ordinal = used[key]++;
        const BlockWall* from = nullptr;
        auto exact = atCorners.find(CornersOf(x, y, z, count));
        if (exact != atCorners.end()) {
            from = &b.walls[exact->second];
            const int i = exact->second;
            for (int k = 0; k < 4; ++k)
                wall.uv[k] = from->uv[k];
            // Each corner takes the first corner of the block's wall at its place not taken
            // yet: a wall folded flat has two corners at one place, each with its own uv.
            unsigned taken = 0;
            for (int k = 0; k < count; ++k)
                for (int j = 0; j < from->cornerCount; ++j)
                    if (!(taken & (1u << j)) && wx[i][j] == x[k] && from->y[j] == y[k] && wz[i][j] == z[k]) {
                        wall.uv[k] = from->uv[j];
                        taken |= 1u << j;
                        break;
                    }
            if (count == 3) wall.vertexIndex[3] = from->unusedCorner;
        } else {
            auto same = onEdge.find(key);
            // A wall without area faces no way: the block's walls on its edge facing
            // either way will do.
            if (same == onEdge.end() && fx == 0 && fz == 0) {
                same = onEdge.lower_bound(EdgeKey(edge.x, edge.z, edge.alongX, INT32_MIN, INT32_MIN));
                if (same != onEdge.end() &&
                    (std::get<0>(same->first) != edge.x || std::get<1>(same->first) != edge.z ||
                     std::get<2>(same->first) != edge.alongX))
                    same = onEdge.end();
            }
            if (same == onEdge.end()) continue;
            const int i = same->second[std::min(ordinal, same->second.size() - 1)];
            from = &b.walls[i];
            if (from->cornerCount == count)
                for (int k = 0; k < 4; ++k)
                    wall.uv[k] = from->uv[k];
            else
                UvAlongEdge(wall, side, *from, wx[i].data(), wz[i].data());
        }
        ApplyTextureByName(wall, from->textureState, from->texId, from->texture);
        std::memcpy(wall.colour, from->colour, 3);
    }
}

} // namespace

void ApplyTextureByName(MapPolygon& polygon, int32_t state, int32_t texId, const std::string& name) {
    polygon.textureState = state;
    polygon.keptName = 0;
    if (texId >= 0 && texId < TextureCount && name == Textures[texId].FileName) {
        polygon.TexId = texId;
    } else if (!name.empty()) {
        const int slot = FindTexture(name.c_str());
        polygon.TexId = slot;
        if (slot < 0) polygon.keptName = KeepTextureName(name.c_str());
    } else {
        polygon.TexId = texId;
    }
}

bool PlaceBlock(const Block& b, const BlockSource* source) {
    const bool inPlace = source != nullptr;
    const size_t tiles = b.tiles.size();
    if (inPlace && source->floors.size() != tiles) return false;

    std::string shortTables;
    for (const BlockTile& t : b.tiles)
        if (!TileInWorld(CellX(b, t), CellZ(b, t))) {
            HostMessageBox(
                "The block would reach past the edge of the map's area (x and z from -32768 to 32767). "
                "Nothing was placed.",
                "Block Does Not Fit", true, ICON_WARNING);
            return false;
        }

    FloorsOnCells onCells;
    onCells.Build();
    std::vector<char> isSource(doc.numFloors, 0);
    if (inPlace)
        for (int32_t f : source->floors)
            isSource[f] = 1;

    // What the placement takes and frees.
    std::vector<int32_t> target(tiles, -1); // floor index per tile, before any removal
    std::vector<char> doomed(doc.numFloors, 0);
    int removed = 0, newFloors = 0, newCornerSets = 0;
    for (size_t i = 0; i < tiles; ++i) {
        const uint64_t key = CellKey(CellX(b, b.tiles[i]), CellZ(b, b.tiles[i]));
        if (inPlace) {
            target[i] = source->floors[i];
            auto range = onCells.all.equal_range(key);
            for (auto it = range.first; it != range.second; ++it)
                if (!isSource[it->second] && !doomed[it->second]) doomed[it->second] = 1, ++removed;
        } else {
            auto found = onCells.first.find(key);
            if (found != onCells.first.end())
                target[i] = found->second;
            else
                ++newFloors;
        }
    }
    // A tile of the source sharing a corner record with another floor gets corners of its own.
    std::vector<char> ownCorners(tiles, 1);
    if (inPlace) {
        std::vector<uint8_t> uses(MAX_VERTICES, 0);
        for (int32_t f = 0; f < doc.numFloors; ++f) {
            if (doomed[f]) continue;
            for (int k = 0; k < PolygonCornerCount(doc.floors[f]); ++k) {
                const uint16_t vi = doc.floors[f].vertexIndex[k];
                if (vi < MAX_VERTICES && uses[vi] < 2) ++uses[vi];
            }
        }
        for (size_t i = 0; i < tiles; ++i) {
            for (int k = 0; k < 4; ++k)
                if (uses[doc.floors[target[i]].vertexIndex[k]] != 1) ownCorners[i] = 0;
            newCornerSets += ownCorners[i] ? 0 : 1;
        }
    }
    const int newEntities = inPlace ? 0 : static_cast<int>(b.entities.size());
    NoteShort(&shortTables, "vertex", int64_t(doc.numVertices) + 4 * (newFloors + newCornerSets),
              MAX_VERTICES);
    NoteShort(&shortTables, "floor", int64_t(doc.numFloors) - removed + newFloors, MAX_FLOORS);
    NoteShort(&shortTables, "entity", int64_t(doc.numEntities) + newEntities, MAX_ENTITIES);
    if (!shortTables.empty()) {
        RefuseBlock(shortTables);
        return false;
    }

    // Kept whole so that a block whose walls do not fit leaves the map as it was.
    static std::unique_ptr<MapDocument> before;
    if (!before) before = std::make_unique<MapDocument>();
    std::memcpy(before.get(), &doc, sizeof doc);

    if (removed) {
        std::vector<int32_t> newIndex;
        RemoveFloors(doomed, &newIndex);
        for (int32_t& f : target)
            f = newIndex[f];
    }
    std::vector<int> placedFloors(tiles);
    CellMap placedCells;
    for (size_t i = 0; i < tiles; ++i) {
        const BlockTile& t = b.tiles[i];
        bool fresh = false;
        if (target[i] < 0) {
            target[i] = doc.numFloors++;
            doc.floors[target[i]] = MapPolygon{};
            NewCorners(doc.floors[target[i]]);
            fresh = true;
        } else if (!ownCorners[i]) {
            NewCorners(doc.floors[target[i]]);
            fresh = true;
        }
        WriteTile(b, t, doc.floors[target[i]], fresh);
        placedFloors[i] = target[i];
        placedCells.emplace(CellKey(CellX(b, t), CellZ(b, t)), target[i]);
    }
    for (size_t i = 0; i < b.entities.size(); ++i) {
        const BlockEntity& e = b.entities[i];
        const int32_t index = inPlace ? source->entities[i] : doc.numEntities++;
        Entity& entity = doc.entities[index];
        if (!inPlace) {
            entity = e.record;
            entity.id = index;
        }
        entity.x = static_cast<float>(b.originX + e.x);
        entity.z = static_cast<float>(b.originZ + e.z);
    }
    doc.edgeFlagsDirty = 1;

    const WallDemand walls = CountWallsNeeded();
    NoteShort(&shortTables, "wall", walls.walls, MAX_WALLS);
    NoteShort(&shortTables, "wall corner", walls.sideVertices, MAX_SIDE_VERTICES);
    if (!shortTables.empty()) {
        std::memcpy(&doc, before.get(), sizeof doc);
        RefuseBlock(shortTables);
        return false;
    }
    RegenerateWalls();
    CarryWallTextures(b, placedCells);
    SelectPolygons(placedFloors, {});
    RefreshEdgeFlags();
    return true;
}
