// texture_names.cpp — library name tables and finding textures again by name.
#include "textures/texture_names.h"

#include <cstring>

#include "document/map_document.h"

namespace {

// The name of slot i of the library as it is now.
const char* SlotName(int i) {
    return Textures[i].FileName;
}

// Gives the first `count` polygons the new slot of their old one.
void Retarget(MapPolygon* polygons, int32_t count, const int32_t* newSlot, int slots) {
    for (int32_t i = 0; i < count; ++i) {
        int32_t& id = polygons[i].TexId;
        if (id >= 0 && id < slots) id = newSlot[id];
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
    Retarget(doc.floors, Clamp(doc.numFloors, MAX_FLOORS), newSlot, before.count);
    Retarget(ActiveWalls(), Clamp(doc.numWalls, MAX_WALLS), newSlot, before.count);
    Retarget(PreviousWalls(), Clamp(doc.previousNumWalls, MAX_WALLS), newSlot, before.count);
}
