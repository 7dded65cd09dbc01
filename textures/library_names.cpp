// library_names.cpp — library name tables and finding textures again by name.
#include "textures/library_names.h"

#include <cstring>

#include "document/map_document.h"
#include "document/texture_names.h"

namespace {

// The name of slot i of the library as it is now.
const char* SlotName(int i) {
    return Textures[i].FileName;
}

// Gives the first `count` polygons the new slot of their old one. A polygon whose
// texture the library no longer holds keeps the name (and is saved with it); one that
// kept the name of a missing texture gets that texture when the library now holds it.
void Retarget(MapPolygon* polygons, int32_t count, const int32_t* newSlot, const TextureNameTable& before) {
    for (int32_t i = 0; i < count; ++i) {
        MapPolygon& p = polygons[i];
        if (p.TexId >= 0 && p.TexId < before.count) {
            int32_t old = p.TexId;
            p.TexId = newSlot[old];
            p.keptName = p.TexId == -1 ? KeepTextureName(before.names[old]) : 0;
        } else if (p.TexId == -1 && KeptTextureName(p)) {
            int32_t found = FindTexture(KeptTextureName(p));
            if (found != -1) p.TexId = found, p.keptName = 0;
        }
    }
}

int32_t Clamp(int32_t count, int32_t capacity) {
    return count < 0 ? 0 : (count > capacity ? capacity : count);
}

} // namespace

void TakeTextureNames(TextureNameTable* table) {
    table->count = Clamp(TextureCount, MAX_TEXTURES);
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
    int32_t newSlot[MAX_TEXTURES];
    for (int i = 0; i < before.count; ++i)
        newSlot[i] = FindTexture(before.names[i]);
    Retarget(doc.floors, Clamp(doc.numFloors, MAX_FLOORS), newSlot, before);
    Retarget(ActiveWalls(), Clamp(doc.numWalls, MAX_WALLS), newSlot, before);
    Retarget(PreviousWalls(), Clamp(doc.previousNumWalls, MAX_WALLS), newSlot, before);
}
