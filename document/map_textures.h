// map_textures.h — a map's textures found by name: in the texture library, else
// beside the map file; and the library rebuilt with the open map's textures found
// again.
#pragma once

#include <cstdint>
#include <string>

// The folder holding the map file, where textures missing from the library are
// looked for; "" when there is no file.
std::string MapFolder(const char* mapPath);

// The slot of a stored texture name: the library's texture of that name, or else the
// file of that name in `folder`, loaded under that name. -1 when neither.
int32_t ResolveTexture(const std::string& name, const std::string& folder);

// The name of the texture a polygon's TexId names, whatever its texture state (the
// name a saved map stores); "" for a TexId outside the slot table.
std::string PolygonTextureName(int32_t texId);

// Rebuilds the texture library from TextureDirectory and gives every floor and wall
// of the open map the slot of its texture's name again, as opening the map does;
// `mapPath` (nullptr or "": none) is the map's file, whose folder is searched for
// names the library lacks. Returns how many textured polygons name a texture that
// was found nowhere (their TexId is then -1).
int RelinkMapTextures(const char* mapPath);
