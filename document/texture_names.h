// texture_names.h — the texture name each polygon stands for, including names kept
// from a loaded map while their textures are missing, and the list of those missing
// textures with the polygons that use them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/map_document.h"

// Puts `name` into doc.keptNames (once; an equal name already there is reused) and
// returns the reference a polygon's keptName holds: 1 + its index. 0 for an empty name
// or when the table is full.
int32_t KeepTextureName(const char* name);

// The TexId a new floor tile or wall gets: the library's first slot, or -1 (no file)
// when the library is empty, so that every polygon names a filled slot or nothing.
int32_t NewPolygonTexId();

// The polygon's kept name, or nullptr when it has none.
const char* KeptTextureName(const MapPolygon& polygon);

// The texture name the map file stores for the polygon: the FileName of the filled
// library slot its TexId names; for a TexId outside the filled slots, the name it was
// loaded with (kept while that texture is missing); otherwise "".
std::string PolygonTextureName(const MapPolygon& polygon);

// One texture that textured polygons name but the library does not hold.
struct MissingTexture {
    std::string name;             // as the map names it; "" when the polygons name none
    std::vector<int32_t> floors;  // indices into doc.floors, ascending
    std::vector<int32_t> walls;   // indices into the active bank's walls, ascending
};

// Every textured polygon (textureState TEXTURE_STATE_TEXTURED) whose TexId is not a
// filled library slot (0..TextureCount-1), grouped by the name it stands for
// (PolygonTextureName), in order of first use: floors in table order, then walls.
// Empty when every textured polygon has its texture. Untextured polygons are never
// listed, whatever they name.
std::vector<MissingTexture> FindMissingTextures();

// The names of `missing` for a message: up to `shown` of them, comma-separated, then
// " and N more" for the rest. An empty name reads "(no name)"; control bytes of a name
// read \xNN.
std::string MissingTextureNames(const std::vector<MissingTexture>& missing, size_t shown = 5);
