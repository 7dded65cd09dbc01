// ground_shaping.cpp — ramps, stairs, typed corner heights and smoothing over the
// selected floor tiles.
#include "document/ground_shaping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "base/host.h"
#include "document/block.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "document/walls.h"

namespace {

// Any vertexCount other than 3 or 4 counts as no corners, so such polygons are skipped by the
// loops below.
int CornerCount(const MapPolygon& p) {
    return p.vertexCount == 3 ? 3 : (p.vertexCount == 4 ? 4 : 0);
}

// A corner's place on the ground, as one key.
int64_t PlaceKey(int x, int z) {
    // x fills the high 32 bits and z the low 32 bits. Casting through uint32_t keeps negative
    // coordinates distinct, because the sign bits of z cannot spill into x.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) |
                                static_cast<uint32_t>(z));
}

void TellRefusal(const char* text) {
    HostMessageBox(text, "Shape Ground", true, ICON_WARNING);
}

// Refuses, with a message naming it, a height the corner table cannot hold.
bool HeightsFit(std::initializer_list<long long> heights) {
    // Stops at the first height that does not fit, so only that height is named in the message.
    for (long long h : heights) {
        if (HeightFitsTable(h)) continue;
        char text[160];
        std::snprintf(text, sizeof text,
                      "The height %lld is outside the heights a tile corner can hold (%d to %d).", h,
                      INT16_MIN, INT16_MAX);
        TellRefusal(text);
        return false;
    }
    return true;
}

// Where a place lies along a direction, 0 at the selection's starting side and
// `length` at its far side (in world units).
int AlongDirection(const SelectionExtent& e, RampDirection d, int x, int z) {
    switch (d) {
    case RAMP_PLUS_X:
        return x - e.x0;
    case RAMP_MINUS_X:
        return e.x1 - x;
    case RAMP_PLUS_Z:
        return z - e.z0;
    case RAMP_MINUS_Z:
    default:
        return e.z1 - z;
    }
}

int LengthAlong(const SelectionExtent& e, RampDirection d) {
    return (d == RAMP_PLUS_X || d == RAMP_MINUS_X) ? e.x1 - e.x0 : e.z1 - e.z0;
}

int TilesAlong(const SelectionExtent& e, RampDirection d) {
    return (d == RAMP_PLUS_X || d == RAMP_MINUS_X) ? e.tilesX : e.tilesZ;
}

// Sets every listed corner to its new height; true when any changed.
bool Store(const std::vector<std::pair<uint16_t, int>>& heights) {
    bool changed = false;
    for (const auto& [v, h] : heights) {
        // Records already at their height are skipped, and the walls are regenerated only when
        // some height actually changed.
        if (doc.vertices[v].y == h) continue;
        doc.vertices[v].y = static_cast<int16_t>(h);
        changed = true;
    }
    if (changed) RegenerateWalls();
    return changed;
}

} // namespace

bool HeightFitsTable(long long height) {
    return height >= INT16_MIN && height <= INT16_MAX;
}

SelectionExtent SelectedFloorsExtent() {
    // With nothing selected, the extent stays all zeros with one tile each way and any is false.
    SelectionExtent e{false, 0, 0, 0, 0, 1, 1};
    for (uint16_t v : SelectedFloorCorners()) {
        const MapVertex& c = doc.vertices[v];
        if (!e.any) {
            e.any = true;
            e.x0 = e.x1 = c.x;
            e.z0 = e.z1 = c.z;
            continue;
        }
        e.x0 = std::min<int>(e.x0, c.x), e.x1 = std::max<int>(e.x1, c.x);
        e.z0 = std::min<int>(e.z0, c.z), e.z1 = std::max<int>(e.z1, c.z);
    }
    if (e.any) {
        // The span is rounded to the nearest whole number of tiles, with at least 1: a span of 2.5
        // tiles, plus half a tile, gives 3.
        e.tilesX = std::max(1, (e.x1 - e.x0 + TILESIZE / 2) / TILESIZE);
        e.tilesZ = std::max(1, (e.z1 - e.z0 + TILESIZE / 2) / TILESIZE);
    }
    return e;
}

RampDirection DefaultRampDirection() {
    const SelectionExtent e = SelectedFloorsExtent();
    // The ramp runs along the longer side; ties and an empty selection give +X.
    return e.z1 - e.z0 > e.x1 - e.x0 ? RAMP_PLUS_Z : RAMP_PLUS_X;
}

bool RampSelectedFloors(int from, int to, RampDirection direction, bool stepsOf64) {
    const SelectionExtent e = SelectedFloorsExtent();
    if (!e.any || !HeightsFit({from, to})) return false;
    const int length = LengthAlong(e, direction);
    std::vector<std::pair<uint16_t, int>> heights;
    for (uint16_t v : SelectedFloorCorners()) {
        const MapVertex& c = doc.vertices[v];
        // t is the corner's fraction of the way from the starting side. For example, from 10 to 20
        // at a third of the length gives 13.33, stored as 13.
        const double t = length > 0 ? double(AlongDirection(e, direction, c.x, c.z)) / length : 0.0;
        double h = from + (to - from) * t;
        h = stepsOf64 ? std::round(h / HEIGHT_STEP) * HEIGHT_STEP : std::round(h);
        // Rounding to 64 can step just past a limit that both ends respect.
        const int lo = std::min(from, to), hi = std::max(from, to);
        // Clamping also keeps a ramp whose ends are equal perfectly flat.
        heights.push_back({v, std::clamp(static_cast<int>(h), lo, hi)});
    }
    return Store(heights);
}

bool StairSelectedFloors(int from, int to, RampDirection direction, int steps) {
    const SelectionExtent e = SelectedFloorsExtent();
    if (!e.any || !HeightsFit({from, to})) return false;
    const int length = TilesAlong(e, direction);
    if (steps < 1 || steps > length) {
        char text[160];
        std::snprintf(text, sizeof text, "Stairs over %d tile%s take 1 to %d steps, not %d.", length,
                      length == 1 ? "" : "s", length, steps);
        TellRefusal(text);
        return false;
    }
    std::vector<std::pair<uint16_t, int>> heights;
    for (int f : SelectedFloors()) {
        const MapPolygon& p = doc.floors[f];
        // The tile's row: where its nearest corner to the starting side lies.
        int nearest = INT32_MAX;
        for (int k = 0; k < CornerCount(p); ++k) {
            const MapVertex& c = doc.vertices[p.vertexIndex[k]];
            nearest = std::min(nearest, AlongDirection(e, direction, c.x, c.z));
        }
        // The row is clamped so that a corner past the far side, or a rounded tile count, still
        // falls within 0..length-1.
        const int row = std::clamp(nearest / TILESIZE, 0, length - 1);
        // Rows are split evenly among steps. For example, with 4 rows and 2 steps, rows 0–1 form
        // step 0 and rows 2–3 form step 1.
        const int step = row * steps / length;
        // Step s is raised (s + 1) / steps of the way, so the first step already stands above from
        // and the last reaches to. With from 0, to 100 and 2 steps, the heights are 50 and 100.
        const int h = static_cast<int>(std::lround(from + (to - from) * double(step + 1) / steps));
        // Every corner of a tile takes one height. If a corner record is listed by two tiles, the
        // later tile's height wins, because Store writes the entries in order.
        for (int k = 0; k < CornerCount(p); ++k)
            heights.push_back({p.vertexIndex[k], h});
    }
    return Store(heights);
}

bool SetSelectedTileCorners(const int heights[4]) {
    const std::vector<int> floors = SelectedFloors();
    int32_t x0 = 0, z0 = 0;
    if (floors.size() != 1 || !FloorTileCell(doc.floors[floors[0]], &x0, &z0)) {
        TellRefusal("Select exactly one floor tile to type its four corner heights.");
        return false;
    }
    if (!HeightsFit({heights[0], heights[1], heights[2], heights[3]})) return false;
    const MapPolygon& p = doc.floors[floors[0]];
    // Corner k of the typed four is the tile's corner at that place, whatever order the
    // polygon keeps its corners in.
    std::vector<std::pair<uint16_t, int>> stored;
    for (int k = 0; k < 4; ++k) {
        const MapVertex& c = doc.vertices[p.vertexIndex[k]];
        // TileCornerAt picks, by the corner's place in the cell, which typed height the corner
        // takes.
        stored.push_back({p.vertexIndex[k], heights[TileCornerAt(x0, z0, c.x, c.z)]});
    }
    return Store(stored);
}

bool FlattenSelectedFloors(int height) {
    if (!HeightsFit({height})) return false;
    std::vector<std::pair<uint16_t, int>> heights;
    for (uint16_t v : SelectedFloorCorners())
        heights.push_back({v, height});
    return Store(heights);
}

bool SmoothSelectedFloors() {
    const std::vector<int> floors = SelectedFloors();
    if (floors.empty()) return false;
    std::vector<bool> selected(doc.numFloors, false);
    for (int f : floors)
        selected[f] = true;

    // The corner places an unselected floor touches stay as they are.
    std::unordered_map<int64_t, bool> touchedOutside;
    for (int f = 0; f < doc.numFloors; ++f) {
        if (selected[f]) continue;
        const MapPolygon& p = doc.floors[f];
        for (int k = 0; k < CornerCount(p); ++k) {
            const MapVertex& c = doc.vertices[p.vertexIndex[k]];
            touchedOutside[PlaceKey(c.x, c.z)] = true;
        }
    }

    // Each corner place of the selection: its corner records and their mean height.
    struct Place {
        int x, z;
        long long sum = 0;
        std::vector<uint16_t> corners;
        // The place's mean height over all corner records there. Each place has at least one
        // record, because it is created only by adding one.
        double Height() const { return double(sum) / double(corners.size()); }
    };
    std::unordered_map<int64_t, Place> places;
    for (uint16_t v : SelectedFloorCorners()) {
        const MapVertex& c = doc.vertices[v];
        Place& place = places[PlaceKey(c.x, c.z)];
        place.x = c.x, place.z = c.z;
        place.sum += c.y;
        place.corners.push_back(v);
    }

    std::vector<std::pair<uint16_t, int>> heights;
    // All new heights are worked out from the old ones before Store writes any of them, so the
    // order of the places does not change the result.
    for (const auto& [key, place] : places) {
        if (touchedOutside.count(key)) continue;
        double neighbours = 0;
        int n = 0;
        // Neighbours are the selected places exactly one tile away along x or z; places with none
        // are left as they are.
        const int steps[4][2] = {{TILESIZE, 0}, {-TILESIZE, 0}, {0, TILESIZE}, {0, -TILESIZE}};
        for (const auto& s : steps) {
            const auto it = places.find(PlaceKey(place.x + s[0], place.z + s[1]));
            if (it == places.end()) continue;
            neighbours += it->second.Height();
            ++n;
        }
        if (n == 0) continue;
        // The new height is halfway between the place's own mean and its neighbours' mean. For
        // example, an own mean of 100 with neighbours at 0 and 0 gives 50. Every record at the
        // place takes this height, which joins corners that had been split.
        const int h = static_cast<int>(std::lround((place.Height() + neighbours / n) / 2.0));
        for (uint16_t v : place.corners)
            heights.push_back({v, h});
    }
    return Store(heights);
}
