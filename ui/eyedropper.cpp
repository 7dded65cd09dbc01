// eyedropper.cpp — a polygon's texture made the current one.
#include "ui/eyedropper.h"

#include "document/map_document.h"
#include "textures/texture_library.h"
#include "ui/current_texture.h"

bool TakeTextureOf(int32_t kind, int32_t index) {
    const MapPolygon* p = nullptr;
    // The index must fall below both the live count and the array size. Walls come from
    // ActiveWalls(), floors from doc.floors.
    if (kind == SELECT_FLOOR && index >= 0 && index < doc.numFloors && index < MAX_FLOORS)
        p = &doc.floors[index];
    if (kind == SELECT_WALL && index >= 0 && index < doc.numWalls && index < MAX_WALLS)
        p = &ActiveWalls()[index];
    // Any other kind leaves p null. Only a textured polygon whose TexId is a library slot
    // qualifies.
    if (!p || p->textureState != TEXTURE_STATE_TEXTURED || p->TexId < 0 || p->TexId >= TextureCount)
        return false;
    // Passes true so the browser scrolls to the thumbnail.
    SetCurrentTexture(p->TexId, true);
    return true;
}
