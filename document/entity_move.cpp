// entity_move.cpp — entities on the plan: found under the pointer and moved.
#include "document/entity_move.h"

#include <cmath>

#include "document/lighting.h"
#include "document/map_document.h"
#include "document/map_edits.h"

int EntityAtGround(double x, double z) {
    // The count is clamped to the table size before the search walks down from the last entity.
    const int32_t count = doc.numEntities < MAX_ENTITIES ? doc.numEntities : MAX_ENTITIES;
    for (int32_t e = count - 1; e >= 0; --e) {
        const Entity& entity = doc.entities[e];
        if (std::fabs(entity.x - x) <= ENTITY_MARKER_HALF && std::fabs(entity.z - z) <= ENTITY_MARKER_HALF)
            return e;
    }
    return -1;
}

double TileCentre(double w) {
    // floor rounds negative positions down as well: w = -1 lies in cell -1 and gives -TILESIZE /
    // 2.
    return std::floor(w / TILESIZE) * TILESIZE + TILESIZE / 2;
}

bool EditMoveEntity(int i, double x, double z, bool snap) {
    if (i < 0 || i >= doc.numEntities || i >= MAX_ENTITIES || !std::isfinite(x) || !std::isfinite(z))
        return false;
    if (snap) x = TileCentre(x), z = TileCentre(z);
    Entity& e = doc.entities[i];
    const float nx = static_cast<float>(x), nz = static_cast<float>(z);
    // The comparison is made after conversion to float, so a move that rounds to the same stored
    // position opens no step.
    if (nx == e.x && nz == e.z) return false;
    // The step opens only after every refusal, so a refused move leaves no step behind.
    BeginEdit("Move Entity");
    e.x = nx, e.z = nz;
    ComputeVertexLighting();
    return EndEdit();
}
