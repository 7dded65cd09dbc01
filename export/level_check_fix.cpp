// level_check_fix.cpp — quick fixes of the level check's findings.
#include "export/level_check_fix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "document/entities.h"
#include "document/lighting.h"
#include "document/map_edits.h"
#include "document/map_file.h"
#include "document/selection.h"
#include "document/texture_replace.h"
#include "document/walls.h"
#include "textures/texture_library.h"

namespace {

// Folds each byte into `hash` by XOR, then multiplies by the prime. Passing one call's result as
// the next call's start hashes the bytes of both calls as one unbroken sequence, and
// LevelCheckStamp chains its calls on that basis.
uint64_t Fnv(uint64_t hash, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

// The entity's distance to the nearest floor or wall corner; infinity when none.
double NearestCornerDistance(const Entity& e) {
    // Starting at infinity means a map with no floor vertices and no side vertices returns
    // infinity, and FixLights skips such a light.
    double best = std::numeric_limits<double>::infinity();
    auto take = [&](const MapVertex& v) {
        const double dx = v.x - e.x, dy = v.y - e.y, dz = v.z - e.z;
        best = std::min(best, std::sqrt(dx * dx + dy * dy + dz * dz));
    };
    // Both the floor vertex table and the active bank's side vertices count as corners, so a light
    // that stands near walls alone still gets a finite distance.
    for (int i = 0; i < doc.numVertices; ++i)
        take(doc.vertices[i]);
    for (int i = 0; i < doc.numSideVertices; ++i)
        take(ActiveSideVertices()[i]);
    return best;
}

// The centre of the floor nearest to (x, z), by the distance to its corners' middle;
// false when the map has no floor.
bool NearestFloorCentre(double x, double z, double* cx, double* cz) {
    double best = std::numeric_limits<double>::infinity();
    for (int f = 0; f < doc.numFloors; ++f) {
        const MapPolygon& p = doc.floors[f];
        // Any vertex count other than 3 is taken as four corners.
        const int n = p.vertexCount == 3 ? 3 : 4;
        double mx = 0, mz = 0;
        int used = 0;
        for (int k = 0; k < n; ++k) {
            // Corner indices at or beyond numVertices are skipped rather than read. A floor with
            // no corner in range is passed over (used == 0), so the division below never divides
            // by zero.
            if (p.vertexIndex[k] >= doc.numVertices) continue;
            mx += doc.vertices[p.vertexIndex[k]].x, mz += doc.vertices[p.vertexIndex[k]].z, ++used;
        }
        if (used == 0) continue;
        mx /= used, mz /= used;
        // Squared distance is enough for comparing floors. For example, a floor middle at (2, 0)
        // and a point at (0, 0) give d = 4.
        const double d = (mx - x) * (mx - x) + (mz - z) * (mz - z);
        if (d < best) best = d, *cx = mx, *cz = mz;
    }
    // `best` stays infinite only when no floor had a usable corner, and then *cx and *cz are left
    // as the caller set them.
    return best < std::numeric_limits<double>::infinity();
}

void FixUntextured(const std::vector<LevelCheckFinding>& findings, int32_t texture) {
    // The floors and walls of every finding go into one selection, so a single EditAssignTexture
    // call textures all of them.
    std::vector<int> floors, walls;
    for (const LevelCheckFinding& f : findings)
        floors.insert(floors.end(), f.floors.begin(), f.floors.end()),
            walls.insert(walls.end(), f.walls.begin(), f.walls.end());
    // The texture assignment acts on the selection, so the selection is replaced before it runs.
    SelectPolygons(floors, walls);
    EditAssignTexture(texture, false);
}

void FixMissing(const std::vector<LevelCheckFinding>& findings, int32_t texture) {
    // Each missing name is replaced throughout the map by the chosen library slot.
    for (const LevelCheckFinding& f : findings)
        for (const std::string& name : f.textures)
            EditReplaceTexture(name, texture);
}

void FixDuplicates(const std::vector<LevelCheckFinding>& findings) {
    std::vector<int> copies;
    for (const LevelCheckFinding& f : findings)
        if (f.floors.size() > 1) copies.insert(copies.end(), f.floors.begin() + 1, f.floors.end());
    // The deletion works on the selection, so the selection holds only the copies and no walls.
    SelectPolygons(copies, {});
    DeleteSelectedFloors();
}

void FixOffFloors(const std::vector<LevelCheckFinding>& findings) {
    for (const LevelCheckFinding& f : findings)
        for (int e : f.entities) {
            // Only x and z change, so the entity keeps its height.
            Entity& entity = doc.entities[e];
            double cx = 0, cz = 0;
            // On a map without a usable floor the entity stays where it is.
            if (!NearestFloorCentre(entity.x, entity.z, &cx, &cz)) continue;
            entity.x = static_cast<float>(cx), entity.z = static_cast<float>(cz);
        }
    // Lighting is recomputed once, after all the moves, rather than once per entity.
    ComputeVertexLighting();
}

void FixLights(const std::vector<LevelCheckFinding>& findings, bool remove) {
    std::vector<int> lights;
    for (const LevelCheckFinding& f : findings)
        lights.insert(lights.end(), f.entities.begin(), f.entities.end());
    // Sorted ascending, so the reverse walk below deletes the highest index first.
    std::sort(lights.begin(), lights.end());
    if (remove) {
        // From the last, so that the earlier indices still name their entities.
        for (auto it = lights.rbegin(); it != lights.rend(); ++it)
            DeleteEntity(*it);
    } else {
        for (int e : lights) {
            const double d = NearestCornerDistance(doc.entities[e]);
            // A light on a map without corners has an infinite distance and is left unchanged.
            if (!std::isfinite(d)) continue;
            // A little past the nearest corner, so that it lies inside the reach after
            // rounding to single precision.
            doc.entities[e].intensity = static_cast<float>(d / 600.0 * 1.01 + 1e-3);
        }
    }
    // This runs for both deleting and widening, so the vertex colours are recomputed either way.
    ComputeVertexLighting();
}

} // namespace

// Only these five kinds return true; every other kind, the video-memory kinds included, returns
// false.
bool LevelCheckKindFixable(LevelCheckKind kind) {
    switch (kind) {
    case CHECK_UNTEXTURED:
    case CHECK_TEXTURE_MISSING:
    case CHECK_DUPLICATE_TILE:
    case CHECK_ENTITY_OFF_FLOORS:
    case CHECK_LIGHT_REACHES_NOTHING:
        return true;
    default:
        return false;
    }
}

bool LevelCheckFixNeedsTexture(LevelCheckKind kind) {
    return kind == CHECK_UNTEXTURED || kind == CHECK_TEXTURE_MISSING;
}

// The returned text becomes the step's name through BeginEdit. For the light kind, the name
// follows choice.deleteLight.
std::string LevelCheckFixName(LevelCheckKind kind, const LevelCheckFixChoice& choice) {
    switch (kind) {
    case CHECK_UNTEXTURED:
        return "Fix: Texture Untextured Polygons";
    case CHECK_TEXTURE_MISSING:
        return "Fix: Replace Missing Texture";
    case CHECK_DUPLICATE_TILE:
        return "Fix: Delete Duplicate Tiles";
    case CHECK_ENTITY_OFF_FLOORS:
        return "Fix: Move Entity onto a Floor";
    case CHECK_LIGHT_REACHES_NOTHING:
        return choice.deleteLight ? "Fix: Delete Light" : "Fix: Widen Light's Reach";
    default:
        return "Fix";
    }
}

// Hashes the serialized map, then every library file name with its terminating zero byte. Keeping
// the zero makes the names "ab", "c" hash differently from "a", "bc".
uint64_t LevelCheckStamp() {
    const std::vector<uint8_t> bytes = SerializeMap();
    uint64_t hash = Fnv(0xcbf29ce484222325ull, bytes.data(), bytes.size());
    for (int i = 0; i < TextureCount; ++i)
        hash = Fnv(hash, Textures[i].FileName, std::strlen(Textures[i].FileName) + 1);
    return hash;
}

bool FixLevelCheckFindings(const std::vector<LevelCheckFinding>& findings, const LevelCheckFixChoice& choice,
                           uint64_t stamp, std::string* refusal) {
    auto refuse = [&](const char* why) {
        if (refusal) *refusal = why;
        return false;
    };
    // The refusals are tested in this order, and none of them touches the map.
    if (findings.empty()) return refuse("There is nothing to fix.");
    const LevelCheckKind kind = findings[0].kind;
    for (const LevelCheckFinding& f : findings)
        if (f.kind != kind) return refuse("The findings to fix are of more than one kind.");
    if (!LevelCheckKindFixable(kind)) return refuse("This kind of finding has no quick fix.");
    // The texture slot is checked against TextureCount only for the two kinds that put a texture
    // on polygons.
    if (LevelCheckFixNeedsTexture(kind) && (choice.texture < 0 || choice.texture >= TextureCount))
        return refuse("Choose a texture of the library to put on the polygons first.");
    // Taking the stamp serializes the whole map again, so every fix attempt costs one full
    // serialization.
    if (stamp != LevelCheckStamp())
        return refuse("The map has changed since the check found this; check the level again before fixing.");

    // Every change between BeginEdit and EndEdit becomes one step, named after the fix.
    BeginEdit(LevelCheckFixName(kind, choice).c_str());
    switch (kind) {
    case CHECK_UNTEXTURED:
        FixUntextured(findings, choice.texture);
        break;
    case CHECK_TEXTURE_MISSING:
        FixMissing(findings, choice.texture);
        break;
    case CHECK_DUPLICATE_TILE:
        FixDuplicates(findings);
        break;
    case CHECK_ENTITY_OFF_FLOORS:
        FixOffFloors(findings);
        break;
    case CHECK_LIGHT_REACHES_NOTHING:
        FixLights(findings, choice.deleteLight);
        break;
    default:
        break;
    }
    // When EndEdit records nothing, the call returns false, and this is the only case where
    // `refusal` is set after the edit began.
    const bool recorded = EndEdit();
    if (!recorded && refusal) *refusal = "The fix changed nothing.";
    return recorded;
}
