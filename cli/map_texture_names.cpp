// map_texture_names.cpp — walking the texture names at the end of a map file.
#include "cli/map_texture_names.h"

#include <algorithm>

#include "base/byte_io.h"
#include "document/map_document.h"
#include "document/map_file.h"

std::vector<std::string> UsedTextureNames(const std::vector<uint8_t>& mapFile) {
    // The names follow every record and value of the file.
    size_t offset = MAP_HEADER_SIZE + 4 + MAP_VERTEX_IMAGE_SIZE * doc.numVertices + 4 +
                    MAP_POLYGON_IMAGE_SIZE * doc.numFloors + 4 + MAP_VERTEX_IMAGE_SIZE * doc.numSideVertices +
                    4 + MAP_POLYGON_IMAGE_SIZE * doc.numWalls + 8 + 8 + 4 + 4 + 8 + 4 +
                    MAP_ENTITY_IMAGE_SIZE * doc.numEntities;
    std::vector<std::string> names;
    ByteReader in(mapFile.data(), mapFile.size());
    if (!in.Seek(offset)) return names;
    for (int i = 0; i < doc.numFloors + doc.numWalls; i++) {
        int32_t length = 0;
        if (!in.I32(length) || length < 0 || length > MAX_MAP_NAME_LENGTH) return {};
        std::string name(static_cast<size_t>(length), '\0');
        if (length > 0 && !in.Bytes(&name[0], name.size())) return {};
        name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}
