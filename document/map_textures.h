// map_textures.h — a map's textures found by name: in the texture library, else
// beside the map file, else kept as names; and the library rebuilt with the open
// map's textures found again.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "document/map_document.h"

// The folder of the map whose textures the library was last filled with (beyond the
// texture directory's, textures were looked for there); "" when none.
extern std::string LibraryMapFolder;

// The folder holding the map file, where textures missing from the library are
// looked for; "" when there is no file.
std::string MapFolder(const char* mapPath);

// The slot of a stored texture name: the library's texture of that name, or else the
// file of that name in `folder`, loaded under that name. -1 when neither.
int32_t ResolveTexture(const std::string& name, const std::string& folder);

// Gives polygons the texture of their stored names, looking each name up once: the
// library's texture, else the file of that name in the map's folder (read at most
// once per name). A name found nowhere is kept for the polygons that use it
// (doc.keptNames), so that saving writes it back.
class TextureResolver {
  public:
    explicit TextureResolver(std::string folder) : folder_(std::move(folder)) {}

    int namesNotKept = 0;  // distinct names the kept-name table had no room for

    // Sets the polygon's TexId (and keptName when the texture is found nowhere).
    void Resolve(const std::string& name, MapPolygon& polygon);

  private:
    struct Found {
        int32_t slot;  // library slot, or -1
        int32_t kept;  // kept-name reference when not found
    };
    std::string folder_;
    std::map<std::string, Found> seen_;
};

// Rebuilds the texture library from TextureDirectory and gives every floor and wall
// of the open map the slot of its texture's name again (the names kept for missing
// textures included), as opening the map does; `mapPath` (nullptr or "": none) is the
// map's file, whose folder is searched for names the library lacks. Returns how many
// textured polygons name a texture that was found nowhere (their TexId is then -1 and
// they keep the name).
int RelinkMapTextures(const char* mapPath);
