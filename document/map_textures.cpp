// map_textures.cpp — finding a map's textures by name, and rebuilding the texture
// library under the open map.
#include "document/map_textures.h"

#include <cstring>
#include <vector>

#include "document/map_document.h"
#include "textures/texture_library.h"

namespace {

// True for a bare file name: not empty, no directory part, no "..".
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

} // namespace

std::string MapFolder(const char* mapPath) {
    if (!mapPath || !*mapPath) return "";
    std::string path = mapPath;
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int32_t ResolveTexture(const std::string& name, const std::string& folder) {
    int32_t slot = FindTexture(name.c_str());
    if (slot != -1 || folder.empty() || !IsPlainFileName(name)) return slot;
    return LoadTimNamed((folder + "/" + name).c_str(), name.c_str());
}

std::string PolygonTextureName(int32_t texId) {
    if (texId < 0 || texId >= MAX_TEXTURES) return "";
    const char* name = Textures[texId].FileName;
    return std::string(name, strnlen(name, TEXTURE_NAME_SIZE - 1));
}

int RelinkMapTextures(const char* mapPath) {
    // The names first: the rescan overwrites the slots they are read from.
    MapPolygon* walls = ActiveWalls();
    std::vector<std::string> floorNames(doc.numFloors), wallNames(doc.numWalls);
    for (int32_t i = 0; i < doc.numFloors; ++i)
        floorNames[i] = PolygonTextureName(doc.floors[i].TexId);
    for (int32_t i = 0; i < doc.numWalls; ++i)
        wallNames[i] = PolygonTextureName(walls[i].TexId);

    TextureCount = 0;
    ScanTextureDirectory(TextureDirectory);

    const std::string folder = MapFolder(mapPath);
    int missing = 0;
    auto relink = [&](MapPolygon& polygon, const std::string& name) {
        polygon.TexId = ResolveTexture(name, folder);
        if (polygon.TexId == -1 && polygon.textureState == TEXTURE_STATE_TEXTURED) ++missing;
    };
    for (int32_t i = 0; i < doc.numFloors; ++i)
        relink(doc.floors[i], floorNames[i]);
    for (int32_t i = 0; i < doc.numWalls; ++i)
        relink(walls[i], wallNames[i]);
    return missing;
}
