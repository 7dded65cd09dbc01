// map_texture_names.h — the texture names a loaded map file stores.
#pragma once

#include <string>
#include <vector>

// The distinct texture names of the map file loaded last (LoadedTextureNames), in
// order of first use: floors, then walls.
std::vector<std::string> UsedTextureNames();
