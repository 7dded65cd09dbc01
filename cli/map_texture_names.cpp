// map_texture_names.cpp — the distinct texture names of the map loaded last.
#include "cli/map_texture_names.h"

#include <algorithm>

#include "document/map_file_read.h"

std::vector<std::string> UsedTextureNames() {
    std::vector<std::string> names;
    for (const std::string& name : LoadedTextureNames())
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}
