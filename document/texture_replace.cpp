// texture_replace.cpp — replacing one texture by another everywhere.
#include "document/texture_replace.h"

#include <algorithm>

#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/texture_names.h"
#include "document/walls.h"
#include "textures/texture_library.h"

// Each selection index is checked against both the table's count and its capacity, so an entry
// pointing past either is skipped instead of read.
std::string TextureToReplace(int32_t currentTexture) {
    const int count = std::min<int>(doc.numSelected, MAX_SELECTION);
    for (int s = 0; s < count; ++s) {
        const SelectionEntry& e = doc.selection[s];
        const MapPolygon* p = nullptr;
        if (e.kind == SELECT_FLOOR && e.index >= 0 && e.index < std::min<int32_t>(doc.numFloors, MAX_FLOORS))
            p = &doc.floors[e.index];
        if (e.kind == SELECT_WALL && e.index >= 0 && e.index < std::min<int32_t>(doc.numWalls, MAX_WALLS))
            p = &ActiveWalls()[e.index];
        if (p && p->textureState == TEXTURE_STATE_TEXTURED) {
            const std::string name = PolygonTextureName(*p);
            // An empty name does not end the search; the next selected polygon is tried before
            // falling back to the library slot.
            if (!name.empty()) return name;
        }
    }
    if (currentTexture >= 0 && currentTexture < TextureCount) return Textures[currentTexture].FileName;
    return "";
}

bool EditReplaceTexture(const std::string& from, int32_t to, int* replaced) {
    int count = 0;
    if (replaced) *replaced = 0;
    // The checks come before BeginEdit, so a refused call opens no edit and leaves *replaced at 0.
    if (from.empty() || to < 0 || to >= TextureCount) return false;
    BeginEdit("Replace Texture");
    auto replace = [&](MapPolygon& p) {
        // Matching goes by name, so untextured polygons and those named otherwise are left as they
        // are.
        if (p.textureState != TEXTURE_STATE_TEXTURED || PolygonTextureName(p) != from) return;
        p.TexId = to;
        p.keptName = 0;
        ++count;
    };
    for (int32_t f = 0; f < std::min<int32_t>(doc.numFloors, MAX_FLOORS); ++f) replace(doc.floors[f]);
    MapPolygon* walls = ActiveWalls();
    for (int32_t w = 0; w < std::min<int32_t>(doc.numWalls, MAX_WALLS); ++w) replace(walls[w]);
    if (replaced) *replaced = count;
    // The result is EndEdit's; *replaced already holds the count whatever it returns.
    return EndEdit();
}
