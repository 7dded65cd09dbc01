// map_texture_names.h — the texture names a map file stores, read from its tail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The distinct texture names of a map file already loaded into the document (its
// counts say where the names start), in order of first use: floors, then walls.
// Empty when the names cannot be read.
std::vector<std::string> UsedTextureNames(const std::vector<uint8_t>& mapFile);
