// library_names.cpp — library name tables and finding textures again by name.
#include "document/library_names.h"

#include <cstring>

#include "document/map_document.h"
#include "document/map_textures.h"
#include "document/texture_names.h"

namespace {

// The name of slot i of the library as it is now.
const char* SlotName(int i) {
    return Textures[i].FileName;
}

// Gives the first `count` polygons the slot of the file they named before: the slot
// of their old one's name, or the kept name of a missing texture. A texture the
// library does not hold is kept by name (and saved with it), as opening a map does; a
// polygon that named no file names none after, whatever its old TexId.
void Retarget(MapPolygon* polygons, int32_t count, const TextureNameTable& before, TextureResolver& resolver) {
    for (int32_t i = 0; i < count; ++i) {
        MapPolygon& p = polygons[i];
        if (p.TexId >= 0 && p.TexId < before.count)
            resolver.Resolve(before.names[p.TexId], p);
        else if (p.TexId == -1 && KeptTextureName(p))
            resolver.Resolve(std::string(KeptTextureName(p)), p);
        else
            resolver.Resolve(std::string(), p); // names no file: as opening finds it, -1
    }
}

int32_t Clamp(int32_t count, int32_t capacity) {
    return count < 0 ? 0 : (count > capacity ? capacity : count);
}

} // namespace

void TakeTextureNames(TextureNameTable* table) {
    table->count = Clamp(TextureCount, MAX_TEXTURES);
    table->mapFolder = LibraryMapFolder;
    std::memset(table->names, 0, sizeof table->names);
    for (int i = 0; i < table->count; ++i) {
        std::memcpy(table->names[i], SlotName(i), TEXTURE_NAME_SIZE);
        table->names[i][TEXTURE_NAME_SIZE - 1] = '\0';
    }
}

bool LibraryMatches(const TextureNameTable& table) {
    if (table.count != Clamp(TextureCount, MAX_TEXTURES)) return false;
    for (int i = 0; i < table.count; ++i)
        if (std::strncmp(table.names[i], SlotName(i), TEXTURE_NAME_SIZE) != 0) return false;
    return true;
}

void RetargetTextureIds(const TextureNameTable& before) {
    TextureResolver resolver(before.mapFolder);
    Retarget(doc.floors, Clamp(doc.numFloors, MAX_FLOORS), before, resolver);
    Retarget(ActiveWalls(), Clamp(doc.numWalls, MAX_WALLS), before, resolver);
    Retarget(PreviousWalls(), Clamp(doc.previousNumWalls, MAX_WALLS), before, resolver);
}
