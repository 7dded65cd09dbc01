// texture_span.cpp — spans with repeats, walls fitted to their stacks, placement in
// texels, all snapped to exact exported texels.
#include "document/texture_span.h"

#include <cmath>

#include "document/floor_edges.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/wall_runs.h"
#include "textures/texture_library.h"

namespace {

// Slack for values computed from whole world units: a fraction that should be exactly
// k / n comes out a hair below it in floating point.
constexpr double SLACK = 1e-6;

double Clamp01(double value) {
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

// Bounded by both the loaded count and MAX_TEXTURES, so the Textures array is never indexed past
// its capacity.
bool IsTexture(int32_t texId) {
    return texId >= 0 && texId < TextureCount && texId < MAX_TEXTURES;
}

// The texture a polygon ends up with: texId, or its own when texId is -1.
int32_t TextureFor(const MapPolygon& polygon, int32_t texId) {
    // When the result is -1, TextureSize gives 0 × 0 and SnapToTexel then leaves the fractions
    // unsnapped.
    if (texId >= 0) return texId;
    return polygon.textureState == TEXTURE_STATE_TEXTURED ? polygon.TexId : -1;
}

void TextureSize(int32_t texId, int* w, int* h) {
    *w = *h = 0;
    if (!IsTexture(texId)) return;
    *w = Textures[texId].p.w;
    *h = Textures[texId].p.h;
}

void MarkTextured(MapPolygon& polygon, int32_t texId) {
    // With texId -1 nothing changes here: the polygon keeps its slot and state, though its
    // coordinates may already have been rewritten.
    if (texId < 0) return;
    polygon.TexId = texId;
    polygon.keptName = 0;
    polygon.textureState = TEXTURE_STATE_TEXTURED;
}

// Floor corners index the main vertex table and wall corners the side vertex table; an index past
// the table's count gives nullptr, and every caller skips that corner.
const MapVertex* CornerOf(int32_t kind, const MapPolygon& polygon, int c) {
    const uint16_t index = polygon.vertexIndex[c];
    if (kind == SELECT_FLOOR) return index < doc.numVertices ? &doc.vertices[index] : nullptr;
    return index < doc.numSideVertices ? &ActiveSideVertices()[index] : nullptr;
}

// Entries of any other kind, or with an index outside the table, give nullptr.
MapPolygon* SelectedPolygon(const SelectionEntry& entry) {
    if (entry.kind == SELECT_FLOOR && entry.index >= 0 && entry.index < doc.numFloors)
        return &doc.floors[entry.index];
    if (entry.kind == SELECT_WALL && entry.index >= 0 && entry.index < doc.numWalls &&
        entry.index < MAX_WALLS)
        return &ActiveWalls()[entry.index];
    return nullptr;
}

// A fraction pair over one repeat turned into stored coordinates: mirrored, turned,
// put into the atlas cell and snapped to the texture's texels.
TexCoord Finish(double fu, double fv, const SpanOptions& o, int w, int h) {
    // The order is clamp, mirror, turn, then atlas cell. One turn takes (0.25, 0) to (0, 0.75);
    // then in column 1 of 2 columns u 0.5 becomes (1 + 0.5) / 2 = 0.75.
    fu = Clamp01(fu);
    fv = Clamp01(fv);
    if (o.mirror) fu = 1 - fu;
    for (int k = 0; k < (o.quarterTurns & 3); ++k) {
        const double u = fu;
        fu = fv;
        fv = 1 - u;
    }
    fu = (o.atlasColumn + fu) / o.atlasColumns;
    fv = (o.atlasRow + fv) / o.atlasRows;
    return TexCoord{SnapToTexel(fu, w), SnapToTexel(fv, h)};
}

// The position of `value` within its repeat of length `period`, the repeat being the
// one holding `start` (the polygon's least value, so that a polygon never straddles).
double WithinRepeat(double value, double start, double origin, double period) {
    // A zero period comes from a selection with no extent on that axis; every corner then gets 0.
    if (period <= 0) return 0;
    // The cell comes from `start`, not `value`, so a polygon's far edge gives 1 instead of
    // wrapping to 0. With origin 0, period 600 and start 600: cell 1, and value 1200 gives (1200 −
    // 600) / 600 = 1.
    const double cell = std::floor((start - origin) / period + SLACK);
    return (value - origin - cell * period) / period;
}

// Walls of the selection, table order of the selection, each once.
int SelectedWalls(int32_t* walls) {
    // Static and cleared on each call, so two calls must not overlap; `walls` must have room for
    // MAX_WALLS entries.
    static bool seen[MAX_WALLS];
    for (int w = 0; w < MAX_WALLS; ++w)
        seen[w] = false;
    int n = 0;
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i) {
        const SelectionEntry& e = doc.selection[i];
        // Non-wall entries and walls outside the count or capacity are skipped; the seen table
        // then keeps only the first appearance of each wall.
        if (e.kind != SELECT_WALL || e.index < 0 || e.index >= doc.numWalls || e.index >= MAX_WALLS) continue;
        if (seen[e.index]) continue;
        seen[e.index] = true;
        walls[n++] = e.index;
    }
    return n;
}

// Distance of a wall corner along its run.
double AlongRun(const WallStack& stack, const MapVertex& c) {
    // The corner is projected onto the edge from a to b, clamped to the edge, and offset by where
    // the stack begins on its run. On an edge from (0, 0) to (600, 0) with runStart 1200, a corner
    // at x = 700 gives 1200 + 600 = 1800. A zero-length edge gives runStart.
    const WallEdge& e = stack.edge;
    const double dx = e.bx - e.ax, dz = e.bz - e.az;
    const double length = std::hypot(dx, dz);
    double t = length > 0 ? ((c.x - e.ax) * dx + (c.z - e.az) * dz) / length : 0;
    t = t < 0 ? 0 : (t > length ? length : t);
    return stack.runStart + t;
}

// Filled by PrepareSelectedStacks; the wall lambdas read its stackOfWall and runLength, so they
// hold only inside PlaceSelectedWalls.
WallStackList selectedStacks;

// Groups and orders the selected walls; returns how many there are.
int PrepareSelectedStacks(int32_t* walls) {
    const int n = SelectedWalls(walls);
    GroupWallStacks(walls, n, selectedStacks);
    OrderWallRuns(selectedStacks);
    return n;
}

bool SpanFloors(int32_t texId, const SpanOptions& o) {
    // The first pass takes the bounding box of all selected floor corners over x and z; `any` lets
    // the first corner seed both bounds.
    bool any = false;
    double least[2] = {0, 0}, greatest[2] = {0, 0};
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i) {
        if (doc.selection[i].kind != SELECT_FLOOR) continue;
        const MapPolygon* p = SelectedPolygon(doc.selection[i]);
        if (!p) continue;
        for (int c = 0; c < PolygonCornerCount(*p); ++c) {
            const MapVertex* v = CornerOf(SELECT_FLOOR, *p, c);
            if (!v) continue;
            const double at[2] = {double(v->x), double(v->z)};
            for (int a = 0; a < 2; ++a) {
                if (!any || at[a] < least[a]) least[a] = at[a];
                if (!any || at[a] > greatest[a]) greatest[a] = at[a];
            }
            any = true;
        }
    }
    // With no usable floor corner, no floor is touched and false is returned.
    if (!any) return false;
    const int tiles[2] = {o.repeatTiles, o.repeatTilesZ};
    double period[2], origin[2];
    for (int a = 0; a < 2; ++a) {
        // With repeatTiles 2 the period along x is 2 × TILESIZE; with 0 it is the selection's
        // whole extent, so the texture shows once over all of it.
        period[a] = tiles[a] > 0 ? double(tiles[a]) * TILESIZE : greatest[a] - least[a];
        // The repeat grid starts at world 0 with worldGrid, else at the selection's least corner.
        origin[a] = o.worldGrid ? 0.0 : least[a];
    }
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i) {
        if (doc.selection[i].kind != SELECT_FLOOR) continue;
        MapPolygon* p = SelectedPolygon(doc.selection[i]);
        if (!p) continue;
        const int n = PolygonCornerCount(*p);
        // Each polygon's own least x and z choose its repeat cell, so it never straddles two
        // repeats.
        double start[2] = {0, 0};
        bool first = true;
        for (int c = 0; c < n; ++c)
            if (const MapVertex* v = CornerOf(SELECT_FLOOR, *p, c)) {
                if (first || v->x < start[0]) start[0] = v->x;
                if (first || v->z < start[1]) start[1] = v->z;
                first = false;
            }
        int w, h;
        // The size is that of the texture the polygon will end up with, so the snap matches the
        // texels it is exported with.
        const int32_t tex = TextureFor(*p, texId);
        TextureSize(tex, &w, &h);
        for (int c = 0; c < n; ++c) {
            const MapVertex* v = CornerOf(SELECT_FLOOR, *p, c);
            if (!v) continue;
            const double fu = WithinRepeat(v->x, start[0], origin[0], period[0]);
            const double fv = WithinRepeat(v->z, start[1], origin[1], period[1]);
            p->uv[c] = Finish(fu, fv, o, w, h);
        }
        MarkTextured(*p, texId);
    }
    return true;
}

// Calls place(stack, wall, texture width, texture height) for every selected wall in
// a stack, the selected walls grouped and ordered into runs first, then gives the wall
// the texture. Returns whether any wall was placed.
template <typename Place> bool PlaceSelectedWalls(int32_t texId, Place place) {
    static int32_t walls[MAX_WALLS];
    const int n = PrepareSelectedStacks(walls);
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const int32_t s = selectedStacks.stackOfWall[walls[i]];
        // A wall that was grouped into no stack keeps its coordinates and texture.
        if (s < 0) continue;
        MapPolygon& p = ActiveWalls()[walls[i]];
        int w, h;
        TextureSize(TextureFor(p, texId), &w, &h);
        // The coordinates are written first; MarkTextured then assigns texId, which does nothing
        // when it is -1.
        place(selectedStacks.stacks[s], p, w, h);
        MarkTextured(p, texId);
        any = true;
    }
    return any;
}

bool SpanWalls(int32_t texId, const SpanOptions& o) {
    return PlaceSelectedWalls(texId, [&o](const WallStack& stack, MapPolygon& p, int w, int h) {
        // The u period is either repeatTiles tiles or the whole length of the stack's run.
        const double period =
            o.repeatTiles > 0 ? double(o.repeatTiles) * TILESIZE : selectedStacks.runLength[stack.run];
        // A given height is rounded to the nearest whole number of slices: 1.5 slices becomes 2.
        // When no height is given, the default comes from the texture's height, taking 64 texels
        // when the size is unknown.
        int height = o.wallRepeatHeight > 0
                         ? ((o.wallRepeatHeight + WALL_SLICE / 2) / WALL_SLICE) * WALL_SLICE
                         : DefaultWallRepeat(h > 0 ? h : 64);
        // A height under half a slice rounds to 0 and is raised to one slice here.
        if (height < WALL_SLICE) height = WALL_SLICE;
        const int corners = PolygonCornerCount(p);
        // The least distance along the run and the least y pick the repeat cell for the whole
        // wall, as on floors.
        double startAlong = 0, top = 0;
        bool first = true;
        for (int c = 0; c < corners; ++c)
            if (const MapVertex* v = CornerOf(SELECT_WALL, p, c)) {
                const double along = AlongRun(stack, *v);
                if (first || along < startAlong) startAlong = along;
                if (first || v->y < top) top = v->y;
                first = false;
            }
        for (int c = 0; c < corners; ++c) {
            const MapVertex* v = CornerOf(SELECT_WALL, p, c);
            if (!v) continue;
            // Both origins are 0: u repeats are counted from distance 0 on the run and v repeats
            // from y = 0.
            const double fu = WithinRepeat(AlongRun(stack, *v), startAlong, 0, period);
            const double fv = WithinRepeat(v->y, top, 0, height);
            p.uv[c] = Finish(fu, fv, o, w, h);
        }
    });
}

} // namespace

double SnapToTexel(double fraction, int size) {
    fraction = Clamp01(fraction);
    // A size of 0 or 1 has no texel grid to snap to; the clamped fraction is returned.
    if (size < 2) return fraction;
    const int last = size - 1;
    // SLACK keeps a fraction that should be exactly k / last, but computes a hair below it, on
    // texel k.
    int t = static_cast<int>(std::floor(fraction * last + SLACK));
    t = t < 0 ? 0 : (t > last ? last : t);
    double value = double(t) / last;
    // The quotient t / last can multiply back to just under t, so it is raised one double at a
    // time, toward 2.0, until truncation gives t.
    while (static_cast<int>(last * value) < t)
        value = std::nextafter(value, 2.0);
    return value;
}

int DefaultWallRepeat(int height) {
    // Adding 32 rounds the texel height to the nearest 64: 96 texels give 2 bands and 20 texels
    // give 0, raised to 1.
    const int bands = (height + 32) / 64;
    return (bands < 1 ? 1 : bands) * WALL_SLICE;
}

// The checks run in this order, and only the first problem found is returned.
const char* SpanOptionsProblem(const SpanOptions& o) {
    if (o.repeatTiles < 0 || o.repeatTilesZ < 0) return "The repeat cannot be negative.";
    if (o.wallRepeatHeight < 0) return "The repeat up the walls cannot be negative.";
    if (o.quarterTurns < 0 || o.quarterTurns > 3) return "The turn must be 0, 90, 180 or 270 degrees.";
    if (o.atlasColumns < 1 || o.atlasRows < 1) return "The atlas needs at least one column and one row.";
    if (o.atlasColumn < 0 || o.atlasColumn >= o.atlasColumns || o.atlasRow < 0 || o.atlasRow >= o.atlasRows)
        return "The atlas cell lies outside the atlas.";
    return nullptr;
}

bool SpanSelectedTexture(int32_t texId, const SpanOptions& options) {
    if (SpanOptionsProblem(options)) return false;
    if (texId != -1 && !IsTexture(texId)) return false;
    // Both results are taken before combining them, so spanning floors never skips the walls.
    const bool floors = SpanFloors(texId, options);
    const bool walls = SpanWalls(texId, options);
    return floors || walls;
}

bool FitSelectedToWallStacks(int32_t texId, bool acrossRun) {
    if (texId != -1 && !IsTexture(texId)) return false;
    return PlaceSelectedWalls(texId, [acrossRun](const WallStack& stack, MapPolygon& p, int w, int h) {
        const double length =
            std::hypot(double(stack.edge.bx - stack.edge.ax), double(stack.edge.bz - stack.edge.az));
        // Without acrossRun, u runs over this stack's own edge; with it, u runs over the run's
        // whole length.
        const double span = acrossRun ? selectedStacks.runLength[stack.run] : length;
        const double tall = stack.edge.bottom - stack.edge.top;
        for (int c = 0; c < PolygonCornerCount(p); ++c) {
            const MapVertex* v = CornerOf(SELECT_WALL, p, c);
            if (!v) continue;
            double along = AlongRun(stack, *v);
            // Subtracting runStart leaves the distance along this stack's own edge.
            if (!acrossRun) along -= stack.runStart;
            const double fu = span > 0 ? along / span : 0;
            // v runs from the stack's top at 0 to its bottom at 1; a stack of no height gets 0.
            const double fv = tall > 0 ? (v->y - stack.edge.top) / tall : 0;
            // Only snapping is applied here: no mirror, turn or atlas cell as in Finish, and
            // SnapToTexel clamps any fraction outside 0..1.
            p.uv[c] = TexCoord{SnapToTexel(fu, w), SnapToTexel(fv, h)};
        }
    });
}

bool ReadTexturePlacement(TexturePlacement& placement) {
    int32_t tex = -1;
    // Only the first textured polygon with a valid slot fixes the texture size; corners of
    // polygons with other textures are still counted in its texels.
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION && tex < 0; ++i)
        if (const MapPolygon* p = SelectedPolygon(doc.selection[i]))
            if (p->textureState == TEXTURE_STATE_TEXTURED && IsTexture(p->TexId)) tex = p->TexId;
    if (tex < 0) return false;
    int w, h;
    TextureSize(tex, &w, &h);
    placement = TexturePlacement{};
    placement.textureWidth = w;
    placement.textureHeight = h;
    bool first = true;
    int least[2] = {0, 0}, greatest[2] = {0, 0};
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i) {
        const MapPolygon* p = SelectedPolygon(doc.selection[i]);
        if (!p || p->textureState != TEXTURE_STATE_TEXTURED) continue;
        for (int c = 0; c < PolygonCornerCount(*p); ++c) {
            // The texel the export writes for this corner.
            const int at[2] = {static_cast<int>((w - 1) * p->uv[c].u),
                               static_cast<int>((h - 1) * p->uv[c].v)};
            for (int a = 0; a < 2; ++a) {
                if (first || at[a] < least[a]) least[a] = at[a];
                if (first || at[a] > greatest[a]) greatest[a] = at[a];
            }
            first = false;
        }
    }
    placement.u = least[0];
    placement.v = least[1];
    placement.width = greatest[0] - least[0];
    placement.height = greatest[1] - least[1];
    return true;
}

bool SetTexturePlacement(const TexturePlacement& wanted) {
    TexturePlacement now;
    // The current placement is read first, so the scale is computed from the coordinates as they
    // are now.
    if (!ReadTexturePlacement(now)) return false;
    const int w = now.textureWidth, h = now.textureHeight;
    if (wanted.u < 0 || wanted.v < 0 || wanted.width < 0 || wanted.height < 0) return false;
    // The offset plus the size must stay within the last texel, w − 1 or h − 1.
    if (wanted.u + wanted.width > w - 1 || wanted.v + wanted.height > h - 1) return false;
    for (int i = 0; i < doc.numSelected && i < MAX_SELECTION; ++i) {
        MapPolygon* p = SelectedPolygon(doc.selection[i]);
        if (!p || p->textureState != TEXTURE_STATE_TEXTURED) continue;
        // At most four corners are moved, fewer when the polygon has fewer.
        for (int c = 0; c < 4; ++c) {
            if (c >= PolygonCornerCount(*p)) break;
            const double texel[2] = {(w - 1) * p->uv[c].u, (h - 1) * p->uv[c].v};
            const int from[2] = {now.u, now.v}, size[2] = {now.width, now.height};
            const int to[2] = {wanted.u, wanted.v}, newSize[2] = {wanted.width, wanted.height};
            const int last[2] = {w - 1, h - 1};
            double moved[2];
            for (int a = 0; a < 2; ++a) {
                // With now.u 10, width 20 and wanted u 0, width 40, the scale is 2 and texel 20
                // moves to 0 + (20 − 10) × 2 = 20. A current size of 0 gives scale 0, putting
                // every corner on the wanted offset.
                const double scale = size[a] > 0 ? double(newSize[a]) / size[a] : 0;
                const double t = to[a] + (texel[a] - from[a]) * scale;
                // The fraction comes from the reference texture's texel count; a polygon whose
                // texture differs in size gets the same fraction, snapped to its own texels below.
                moved[a] = last[a] > 0 ? t / last[a] : 0;
            }
            // Snapped in the texels of the polygon's own texture.
            int ownW, ownH;
            TextureSize(p->TexId, &ownW, &ownH);
            p->uv[c] = TexCoord{SnapToTexel(moved[0], ownW), SnapToTexel(moved[1], ownH)};
        }
    }
    return true;
}

bool EditSpanTexture(int32_t texId, const SpanOptions& options) {
    BeginEdit("Span Texture");
    // The span's own result is dropped; the caller sees only EndEdit's result.
    SpanSelectedTexture(texId, options);
    return EndEdit();
}

bool EditFitToWallStack(int32_t texId, bool acrossRun) {
    BeginEdit("Fit to Wall Stack");
    FitSelectedToWallStacks(texId, acrossRun);
    return EndEdit();
}

bool EditTexturePlacement(const TexturePlacement& wanted) {
    BeginEdit("Texture Placement");
    SetTexturePlacement(wanted);
    return EndEdit();
}
