// select_more.cpp — Select Same Texture and Select Connected.
#include "document/select_more.h"

#include <algorithm>
#include <vector>

#include "base/key_index.h"
#include "document/edge_index.h"
#include "document/floors.h"
#include "document/selection.h"
#include "textures/texture_library.h"

namespace {

// What identifies a textured polygon's texture: its slot, or its kept name past the
// slots; -1 for an untextured polygon or one naming nothing.
int64_t TextureKey(const MapPolygon& p) {
    // Untextured polygons have no key, so they never match each other.
    if (p.textureState != TEXTURE_STATE_TEXTURED) return -1;
    // Library slots keep their own number as the key.
    if (p.TexId >= 0 && p.TexId < MAX_TEXTURES) return p.TexId;
    // Kept names are keyed past every slot number so they cannot collide with a slot. For example,
    // keptName 3 gives MAX_TEXTURES + 3. A keptName of 0 means no name, so the key is -1.
    return p.keptName > 0 ? MAX_TEXTURES + int64_t(p.keptName) : -1;
}

// Null when the entry is of another kind or its index falls outside the live table; the caller
// treats null as key -1.
const MapPolygon* SelectedPolygon(const SelectionEntry& e) {
    if (e.kind == SELECT_FLOOR && e.index >= 0 && e.index < std::min<int32_t>(doc.numFloors, MAX_FLOORS))
        return &doc.floors[e.index];
    if (e.kind == SELECT_WALL && e.index >= 0 && e.index < std::min<int32_t>(doc.numWalls, MAX_WALLS))
        return &ActiveWalls()[e.index];
    return nullptr;
}

} // namespace

int SelectSameTexture(int32_t currentTexture) {
    std::vector<int64_t> keys;
    const int count = std::min<int>(doc.numSelected, MAX_SELECTION);
    for (int s = 0; s < count; ++s) {
        const MapPolygon* p = SelectedPolygon(doc.selection[s]);
        const int64_t key = p ? TextureKey(*p) : -1;
        if (key >= 0 && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    // The current texture is used only when nothing is selected. A selection made only of
    // untextured polygons leaves keys empty, so the call returns -1 and changes nothing.
    if (count <= 0 && currentTexture >= 0 && currentTexture < MAX_TEXTURES) keys.push_back(currentTexture);
    if (keys.empty()) return -1;
    auto wanted = [&](const MapPolygon& p) {
        const int64_t key = TextureKey(p);
        return key >= 0 && std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    std::vector<int> floors, walls;
    for (int32_t f = 0; f < std::min<int32_t>(doc.numFloors, MAX_FLOORS); ++f)
        if (wanted(doc.floors[f])) floors.push_back(f);
    const MapPolygon* wallTable = ActiveWalls();
    for (int32_t w = 0; w < std::min<int32_t>(doc.numWalls, MAX_WALLS); ++w)
        if (wanted(wallTable[w])) walls.push_back(w);
    SelectPolygons(floors, walls);
    return doc.numSelected;
}

// This is a breadth-first walk from the selected floors. The queue grows while it is read, indexed
// by q, so no pop is needed.
int SelectConnected() {
    const int32_t floorCount = std::min<int32_t>(doc.numFloors, MAX_FLOORS);
    std::vector<char> reached(floorCount, 0);
    std::vector<int32_t> queue;
    const int count = std::min<int>(doc.numSelected, MAX_SELECTION);
    for (int s = 0; s < count; ++s) {
        const SelectionEntry& e = doc.selection[s];
        if (e.kind == SELECT_FLOOR && e.index >= 0 && e.index < floorCount && !reached[e.index]) {
            reached[e.index] = 1;
            queue.push_back(e.index);
        }
    }
    if (queue.empty()) return 0;
    // The index is static so its storage is reused between calls, but it is rebuilt from the
    // current floors on each call.
    static KeyIndex edges;
    BuildFloorEdgeIndex(edges);
    std::vector<char> added(floorCount, 0);
    for (size_t q = 0; q < queue.size(); ++q) {
        const MapPolygon& poly = doc.floors[queue[q]];
        for (int k = 0; k < PolygonCornerCount(poly); ++k) {
            const MapVertex *A, *B;
            if (!FloorEdge(poly, k, &A, &B)) continue;
            const uint64_t key = SegmentKey(GroundKeyOf(*A), GroundKeyOf(*B));
            for (int32_t e = edges.First(key); e != -1; e = edges.Next(e)) {
                // Each index value packs a floor and one of its edges as floor * 4 + edge. For
                // example, 37 means floor 9, edge 1.
                const int32_t other = edges.Value(e) / 4;
                if (other >= floorCount || reached[other]) continue;
                const MapVertex *P, *Q;
                if (!FloorEdge(doc.floors[other], edges.Value(e) % 4, &P, &Q)) continue;
                // The key compares only ground positions, so heights are checked here, with the
                // shared edge matched in either direction. A floor sharing the edge on the ground
                // but at another height is not joined.
                const bool level = (SameXZ(*P, *A) && P->y == A->y && Q->y == B->y) ||
                                   (SameXZ(*Q, *A) && Q->y == A->y && P->y == B->y);
                if (!level) continue;
                // reached stops a floor being queued twice; added marks only newly found floors,
                // so the starting selection is not added again.
                reached[other] = added[other] = 1;
                queue.push_back(other);
            }
        }
    }
    int grown = 0;
    for (int32_t f = 0; f < floorCount; ++f)
        if (added[f] && AddToSelection(SELECT_FLOOR, f) >= 0) ++grown;
    return grown;
}

// The first floor in table order whose ground box contains the point wins. The box edges count as
// inside.
int32_t FloorUnderPoint(double x, double z) {
    for (int32_t f = 0; f < std::min<int32_t>(doc.numFloors, MAX_FLOORS); ++f) {
        const GroundBox b = FloorGroundBox(doc.floors[f]);
        if (x >= b.x0 && x <= b.x1 && z >= b.z0 && z <= b.z1) return f;
    }
    return -1;
}

void ClickSelectFloor(double x, double z, bool toggle) {
    const int32_t f = FloorUnderPoint(x, z);
    // Without toggle the selection is cleared even when the click hits no floor. With toggle,
    // clicking a floor that is already selected removes it.
    if (!toggle) doc.numSelected = 0;
    if (f < 0) return;
    const int at = FindInSelection(SELECT_FLOOR, f);
    if (at >= 0)
        RemoveFromSelection(at);
    else
        AddToSelection(SELECT_FLOOR, f);
}
