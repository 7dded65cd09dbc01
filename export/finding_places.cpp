// finding_places.cpp — the places level check findings name.
#include "export/finding_places.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/format_text.h"
#include "document/floor_edges.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/walls_on_edge.h"

namespace {

// The tile grid's cell size in world units.
constexpr int CELL = 600;

// Floors the division so negative positions fall into the cell below: -1800 gives -3, and -1 gives
// -1 where integer division would give 0.
int CellOf(int v) {
    return static_cast<int>(std::floor(static_cast<double>(v) / CELL));
}

// Gives the smallest corner (x0, z0) of the floor's ground box. It fails for an index outside the
// table, or for a box with x1 below x0, which is what a floor without corners yields. On failure
// it leaves `x` and `z` untouched.
bool FloorCorner(int floor, int* x, int* z) {
    if (floor < 0 || floor >= doc.numFloors) return false;
    const GroundBox b = FloorGroundBox(doc.floors[floor]);
    if (b.x1 < b.x0) return false;
    *x = b.x0, *z = b.z0;
    return true;
}

// The tile's text without the word "tile": "(12, -3) at x 7200 z -1800".
std::string TileCell(int floor) {
    int x = 0, z = 0;
    if (!FloorCorner(floor, &x, &z)) return "";
    return FormatText("(%d, %d) at x %d z %d", CellOf(x), CellOf(z), x, z);
}

// Fails for an index outside the wall count or a wall that PlaceOfWall cannot place. Otherwise it
// sums the x and z terms of Newell's normal over the corners, with the last corner wrapping back
// to the first.
bool WallStanding(int wall, WallPlace* place, int64_t* normalX, int64_t* normalZ) {
    if (wall < 0 || wall >= doc.numWalls) return false;
    const MapPolygon& p = ActiveWalls()[wall];
    const SideVertex* side = ActiveSideVertices();
    if (!PlaceOfWall(p, side, place)) return false;
    // The ground part of Newell's normal, as PlaceOfWall measures the turn.
    const int n = PolygonCornerCount(p);
    *normalX = 0, *normalZ = 0;
    for (int k = 0; k < n; ++k) {
        const SideVertex& v = side[p.vertexIndex[k]];
        const SideVertex& w = side[p.vertexIndex[(k + 1) % n]];
        *normalX += int64_t(v.y - w.y) * (v.z + w.z);
        *normalZ += int64_t(v.x - w.x) * (v.y + w.y);
    }
    return true;
}

// The wall's text without the word "wall": "(x 600 z 0 to x 600 z 600, +x side)".
std::string WallEdge(int wall) {
    WallPlace place;
    int64_t nx = 0, nz = 0;
    if (!WallStanding(wall, &place, &nx, &nz)) return "";
    // The larger of the two normal parts picks the axis, and a tie goes to x: nx -5 and nz 3 give
    // "-x". A zero normal reads "no side".
    const char* facing = nx == 0 && nz == 0                 ? "no"
                         : std::llabs(nx) >= std::llabs(nz) ? (nx > 0 ? "+x" : "-x")
                                                            : (nz > 0 ? "+z" : "-z");
    return FormatText("(x %d z %d to x %d z %d, %s side)", place.x0, place.z0, place.x1, place.z1, facing);
}

// "tiles (1, 0) at x 600 z 0, (2, 0) ... and 3 more"; items without a place by number.
std::string Listed(const char* singular, const char* plural, const std::vector<int>& items, int listed,
                   std::string (*placeOf)(int)) {
    if (items.empty()) return "";
    std::string text = items.size() == 1 ? singular : plural;
    // A `listed` of zero or less still shows one item. With 10 items and `listed` 8, eight are
    // shown and " and 2 more" follows.
    const size_t shown = std::min(items.size(), static_cast<size_t>(listed > 0 ? listed : 1));
    for (size_t i = 0; i < shown; i++) {
        const std::string place = placeOf(items[i]);
        // An item that `placeOf` cannot place appears as its bare number.
        text += (i ? ", " : " ") + (place.empty() ? std::to_string(items[i]) : place);
    }
    if (items.size() > shown) text += " and " + std::to_string(items.size() - shown) + " more";
    return text;
}

} // namespace

std::string TilePlaceText(int floor) {
    const std::string cell = TileCell(floor);
    // Out-of-table or cornerless floors fall back to "floor N".
    return cell.empty() ? "floor " + std::to_string(floor) : "tile " + cell;
}

std::string WallPlaceText(int wall) {
    const std::string edge = WallEdge(wall);
    // Walls that WallEdge cannot place fall back to "wall N".
    return edge.empty() ? "wall " + std::to_string(wall) : "wall " + edge;
}

std::string PolygonPlacesText(const std::vector<int>& floors, const std::vector<int>& walls, int listed) {
    std::string text = Listed("tile", "tiles", floors, listed, TileCell);
    const std::string wallText = Listed("wall", "walls", walls, listed, WallEdge);
    // The "; " goes in only when both lists have text, so a single list has no stray separator.
    if (!text.empty() && !wallText.empty()) text += "; ";
    return text + wallText;
}

std::string EntityPlaceName(int entity, const char* word) {
    const std::string number = std::string(word) + " " + std::to_string(entity);
    // The index must be below both the entity count and MAX_ENTITIES before `doc.entities` is
    // read.
    if (entity < 0 || entity >= doc.numEntities || entity >= MAX_ENTITIES) return number;
    const Entity& e = doc.entities[entity];
    // strnlen bounds the read, because a name that fills the whole array has no terminator.
    const std::string name(e.name, strnlen(e.name, sizeof e.name));
    return name.empty() ? number : std::string(word) + " \"" + name + "\"";
}

// Floors are tried first, then walls, then entities. The first item that yields a point wins.
// Unusable items are skipped: out of range, cornerless, unplaceable, or an entity with a
// non-finite position.
bool FindingGroundPoint(const std::vector<int>& floors, const std::vector<int>& walls,
                        const std::vector<int>& entities, FindingPoint* point) {
    int x = 0, z = 0;
    for (int f : floors)
        if (FloorCorner(f, &x, &z)) {
            *point = {double(x), double(z)};
            return true;
        }
    for (int w : walls) {
        WallPlace place;
        int64_t nx = 0, nz = 0;
        if (!WallStanding(w, &place, &nx, &nz)) continue;
        *point = {double(place.x0), double(place.z0)};
        return true;
    }
    for (int e : entities) {
        if (e < 0 || e >= doc.numEntities || e >= MAX_ENTITIES) continue;
        const Entity& entity = doc.entities[e];
        if (!std::isfinite(entity.x) || !std::isfinite(entity.z)) continue;
        *point = {entity.x, entity.z};
        return true;
    }
    return false;
}
