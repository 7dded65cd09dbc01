// texture_replace.h — Texture > Replace Texture Everywhere: one texture swapped for
// another on every polygon of the map.
#pragma once

#include <cstdint>
#include <string>

// The name of the texture the command replaces: that of the first textured polygon in
// the selection, else of library slot `currentTexture`; "" when there is none.
std::string TextureToReplace(int32_t currentTexture);

// "Replace Texture" (an edit of map_edits.h's kind): gives every textured floor and wall
// whose texture is named `from` (PolygonTextureName) the library texture in slot `to`,
// texture coordinates unchanged. *replaced, when given, is how many polygons were given
// it; none when `to` is no filled slot or `from` is empty.
bool EditReplaceTexture(const std::string& from, int32_t to, int* replaced = nullptr);
