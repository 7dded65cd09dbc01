// map_textures.cpp — finding a map's textures by name, and rebuilding the texture
// library under the open map.
#include "document/map_textures.h"

#include <cstring>
#include <vector>

#include "document/texture_names.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"

namespace {

// True for a bare file name: not empty, no directory part, no "..".
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// The FileName of every filled library slot, in slot order.
std::vector<std::string> SlotNames() {
    std::vector<std::string> names;
    for (int i = 0; i < TextureCount && i < MAX_TEXTURES; ++i)
        names.emplace_back(Textures[i].FileName, strnlen(Textures[i].FileName, TEXTURE_NAME_SIZE));
    return names;
}

// Textured polygons whose TexId names no filled library slot.
int CountMissing(const MapPolygon* walls) {
    auto missing = [](const MapPolygon& p) {
        return p.textureState == TEXTURE_STATE_TEXTURED && (p.TexId < 0 || p.TexId >= TextureCount);
    };
    int n = 0;
    for (int32_t i = 0; i < doc.numFloors; ++i)
        n += missing(doc.floors[i]);
    for (int32_t i = 0; i < doc.numWalls; ++i)
        n += missing(walls[i]);
    return n;
}

} // namespace

std::string LibraryMapFolder;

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

void TextureResolver::Resolve(const std::string& name, MapPolygon& polygon) {
    polygon.keptName = 0;
    auto known = seen_.find(name);
    if (known == seen_.end()) {
        Found found{ResolveTexture(name, folder_), 0};
        if (found.slot == -1) {
            found.kept = KeepTextureName(name.c_str());
            if (found.kept == 0 && !name.empty()) ++namesNotKept;
        }
        known = seen_.emplace(name, found).first;
    }
    polygon.TexId = known->second.slot;
    if (polygon.TexId == -1) polygon.keptName = known->second.kept;
}

int RelinkMapTextures(const char* mapPath) {
    // The names first: the rescan overwrites the slots they are read from, and the
    // kept names are gathered again below.
    MapPolygon* walls = ActiveWalls();
    std::vector<std::string> floorNames(doc.numFloors), wallNames(doc.numWalls);
    for (int32_t i = 0; i < doc.numFloors; ++i)
        floorNames[i] = PolygonTextureName(doc.floors[i]);
    for (int32_t i = 0; i < doc.numWalls; ++i)
        wallNames[i] = PolygonTextureName(walls[i]);

    const std::vector<std::string> before = SlotNames();
    const std::string folderBefore = LibraryMapFolder;
    TextureCount = 0;
    ScanTextureDirectory(TextureDirectory);
    // The same library again (the folder and its files unchanged): every slot names the
    // file it named, and the map stays byte for byte as it was, as undo finds it.
    if (SlotNames() == before && folderBefore == MapFolder(mapPath)) return CountMissing(walls);
    std::memset(doc.keptNames, 0, sizeof doc.keptNames);
    doc.numKeptNames = 0;

    LibraryMapFolder = MapFolder(mapPath);
    TextureResolver resolver(LibraryMapFolder);
    int missing = 0;
    auto relink = [&](MapPolygon& polygon, const std::string& name) {
        resolver.Resolve(name, polygon);
        if (polygon.TexId == -1 && polygon.textureState == TEXTURE_STATE_TEXTURED) ++missing;
    };
    for (int32_t i = 0; i < doc.numFloors; ++i)
        relink(doc.floors[i], floorNames[i]);
    for (int32_t i = 0; i < doc.numWalls; ++i)
        relink(walls[i], wallNames[i]);
    return missing;
}
