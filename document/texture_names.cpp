// texture_names.cpp — kept texture names and the missing-texture list.
#include "document/texture_names.h"

#include <cstring>

#include "base/format_text.h"
#include "textures/texture_library.h"

int32_t KeepTextureName(const char* name) {
    // A null or empty name gets reference 0, which means no kept name.
    if (!name || !*name) return 0;
    size_t length = strnlen(name, KEPT_NAME_SIZE);
    // A name that reaches KEPT_NAME_SIZE bytes would leave no room for its terminator in a slot,
    // so it is refused with 0.
    if (length >= static_cast<size_t>(KEPT_NAME_SIZE)) return 0;
    const int32_t count = doc.numKeptNames < MAX_KEPT_NAMES ? doc.numKeptNames : MAX_KEPT_NAMES;
    // An equal name already stored is reused. References are 1-based, so 0 stays free to mean
    // none: index 2 returns 3.
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(doc.keptNames[i], name) == 0) return i + 1;
    if (count >= MAX_KEPT_NAMES) return 0;
    // The slot is zeroed before the copy, so the name is terminated and the rest of the slot holds
    // zeros.
    std::memset(doc.keptNames[count], 0, KEPT_NAME_SIZE);
    std::memcpy(doc.keptNames[count], name, length);
    doc.numKeptNames = count + 1;
    return count + 1;
}

int32_t NewPolygonTexId() {
    // Slot 0 exists only when the library holds at least one texture.
    return TextureCount > 0 ? 0 : -1;
}

const char* KeptTextureName(const MapPolygon& polygon) {
    int32_t ref = polygon.keptName;
    // A reference of 0, or one beyond the stored names, yields no name.
    if (ref < 1 || ref > doc.numKeptNames || ref > MAX_KEPT_NAMES) return nullptr;
    const char* name = doc.keptNames[ref - 1];
    // A slot with no terminator inside KEPT_NAME_SIZE bytes is treated as no name.
    return memchr(name, 0, KEPT_NAME_SIZE) ? name : nullptr;
}

std::string PolygonTextureName(const MapPolygon& polygon) {
    // Only a filled slot names a file: a slot past the library's count may still hold
    // the name of a texture an earlier library had.
    if (polygon.TexId >= 0 && polygon.TexId < TextureCount && polygon.TexId < MAX_TEXTURES) {
        const char* name = Textures[polygon.TexId].FileName;
        // strnlen caps the length at TEXTURE_NAME_SIZE - 1, so an unterminated FileName is cut
        // rather than over-read.
        return std::string(name, strnlen(name, TEXTURE_NAME_SIZE - 1));
    }
    const char* kept = KeptTextureName(polygon);
    return kept ? kept : "";
}

namespace {
void NoteMissing(std::vector<MissingTexture>& missing, const MapPolygon& p, int32_t index, bool wall) {
    // Only textured polygons whose TexId falls outside the filled slots are recorded.
    if (p.textureState != TEXTURE_STATE_TEXTURED) return;
    if (p.TexId >= 0 && p.TexId < TextureCount && p.TexId < MAX_TEXTURES) return;
    std::string name = PolygonTextureName(p);
    MissingTexture* entry = nullptr;
    // Grouping is by equal name, with a linear search. The index lists come out ascending because
    // the callers scan in table order.
    for (MissingTexture& m : missing)
        if (m.name == name) entry = &m;
    if (!entry) {
        missing.push_back(MissingTexture{name, {}, {}});
        // The pointer is taken after push_back and used right away, before the vector can grow
        // again.
        entry = &missing.back();
    }
    (wall ? entry->walls : entry->floors).push_back(index);
}
} // namespace

std::vector<MissingTexture> FindMissingTextures() {
    std::vector<MissingTexture> missing;
    // Both scans are also capped at their table sizes, whatever the stored counts say.
    for (int32_t f = 0; f < doc.numFloors && f < MAX_FLOORS; ++f)
        NoteMissing(missing, doc.floors[f], f, false);
    const MapPolygon* walls = ActiveWalls();
    for (int32_t w = 0; w < doc.numWalls && w < MAX_WALLS; ++w)
        NoteMissing(missing, walls[w], w, true);
    return missing;
}

std::string MissingTextureNames(const std::vector<MissingTexture>& missing, size_t shown) {
    std::string text;
    for (size_t i = 0; i < missing.size() && i < shown; ++i) {
        if (i > 0) text += ", ";
        text += missing[i].name.empty() ? "(no name)" : WithoutControlBytes(missing[i].name);
    }
    // With seven names and shown = 5, the text reads "a, b, c, d, e and 2 more". With shown = 0
    // only " and 7 more" remains, including its leading space.
    if (missing.size() > shown) text += " and " + std::to_string(missing.size() - shown) + " more";
    return text;
}
