// full_map.cpp — builds the benchmark map from a fixed recipe (no randomness beyond
// a seeded generator), so every run measures the same tables.
#include "bench/full_map.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <stdlib.h>

#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/walls.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

constexpr int ISLAND_SIDE = 4;
constexpr int ISLAND_PITCH = 5900;
constexpr int GRID_ORIGIN = -32450;

// Small deterministic generator for the recipe.
unsigned recipeState = 12345;
// A linear congruential step: the state is multiplied by 1103515245 and 12345 is added, then the
// bits above the lowest 16 are taken modulo n, giving 0 to n - 1. n must be positive. The values
// depend only on the call order, and BuildFullMap resets the state so that every build draws the
// same values.
int Recipe(int n) {
    recipeState = recipeState * 1103515245u + 12345u;
    return static_cast<int>((recipeState >> 16) % static_cast<unsigned>(n));
}

// A 64 x 64 16-bit TIM image whose pixels are all `colour`, without look-up table.
void WriteTim(const std::string& path, int vramX, uint16_t colour) {
    std::vector<uint8_t> bytes;
    auto u32 = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(v >> (8 * b)));
    };
    auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    // The image block's length counts its own 12 bytes (length, position, size) plus 64 x 64
    // pixels of 2 bytes each, which makes 8204.
    u32(0x10);
    u32(TIM_MODE_16BIT);
    u32(12 + 64 * 64 * 2);
    u16(static_cast<uint16_t>(vramX));
    u16(0);
    u16(64);
    u16(64);
    for (int i = 0; i < 64 * 64; ++i) u16(colour);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // If the file cannot be opened, nothing is written and the texture is simply not there;
    // BuildFullMap only warns when no texture at all is found.
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Four textures in a texture directory of their own, scanned into the library.
void SetUpTextures() {
    // Kept static, so the files are made only once per process; later builds only point the
    // library at this folder again and rescan it. The four images go at x = 320, 384, 448 and 512.
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/mapedit-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made ? made : "/tmp";
        for (int s = 0; s < 4; ++s)
            WriteTim(dir + "/wall" + std::to_string(s) + ".tim", 320 + 64 * s, static_cast<uint16_t>(0x1234 * (s + 1)));
    }
    TextureCount = 0;
    SetTextureDirectory(dir.c_str());
    ScanTextureDirectory(TextureDirectory);
}

void TexturePolygon(MapPolygon& poly, int slot) {
    poly.textureState = TEXTURE_STATE_TEXTURED;
    poly.TexId = slot;
}

// One island of 4 x 4 tiles: rows rising by 128 or 256 towards +z, with one sloped
// tile whose far corners sit 64 higher.
void AddIsland(int x0, int z0) {
    // Negative y is higher here, so the starting level is one of 0, -128, -256 or -384, and each
    // later row lies above the one before it.
    int level = -128 * Recipe(4);
    for (int row = 0; row < ISLAND_SIDE; ++row) {
        for (int col = 0; col < ISLAND_SIDE; ++col) {
            const MapVertex origin = {static_cast<int16_t>(x0 + col * TILESIZE), static_cast<int16_t>(level),
                                      static_cast<int16_t>(z0 + row * TILESIZE), 0};
            const int f = AddFloorTile(origin);
            // Recipe(10) is drawn only for a tile that was added (index not negative), so a
            // refused tile also shifts the values drawn after it.
            if (f >= 0 && Recipe(10) == 0) {
                MapPolygon& poly = doc.floors[f];
                doc.vertices[poly.vertexIndex[2]].y = static_cast<int16_t>(level - 64);
                doc.vertices[poly.vertexIndex[3]].y = static_cast<int16_t>(level - 64);
            }
        }
        // About one row in 24 steps by 256; the others step by 128.
        level -= Recipe(24) == 0 ? 256 : 128;
    }
}

void AddEntities() {
    doc.numEntities = 0;
    for (int e = 0; e < 24; ++e) {
        // Each entity's id is its index. The first 16 are lights and the other 8 are markers.
        Entity& entity = doc.entities[doc.numEntities];
        std::memset(&entity, 0, sizeof entity);
        entity.id = doc.numEntities;
        const bool light = e < 16;
        std::snprintf(entity.name, sizeof entity.name, light ? "light%d" : "marker%d", e);
        entity.x = static_cast<float>(GRID_ORIGIN + Recipe(11) * ISLAND_PITCH + 1200);
        entity.y = -300.0f;
        entity.z = static_cast<float>(GRID_ORIGIN + Recipe(11) * ISLAND_PITCH + 1200);
        entity.lightEnabled = light ? 1 : 0;
        // Each colour channel is 0.25, 0.5, 0.75 or 1.0, and the intensity is 3, 4 or 5.
        entity.red = 0.25f * static_cast<float>(1 + Recipe(4));
        entity.green = 0.25f * static_cast<float>(1 + Recipe(4));
        entity.blue = 0.25f * static_cast<float>(1 + Recipe(4));
        entity.intensity = 3.0f + static_cast<float>(Recipe(3));
        doc.numEntities += 1;
    }
}

}  // namespace

void BuildFullMap(int islands) {
    ResetDocument();
    SeedRandom(1);
    recipeState = 12345;
    SetUpTextures();
    if (TextureCount == 0) std::fprintf(stderr, "benchmark textures could not be made\n");
    // Island i takes column i % 11 and row i / 11. For example, i = 12 lies at (-26550, -26550).
    const int perRow = 11;
    for (int i = 0; i < islands; ++i)
        AddIsland(GRID_ORIGIN + (i % perRow) * ISLAND_PITCH, GRID_ORIGIN + (i / perRow) * ISLAND_PITCH);
    AddEntities();
    // The walls must exist before the loop below can texture them.
    RegenerateWalls();
    // With no textures, slot 0 is used, which avoids taking a remainder by zero.
    for (int f = 0; f < doc.numFloors; ++f) TexturePolygon(doc.floors[f], TextureCount ? f % TextureCount : 0);
    for (int w = 0; w < doc.numWalls; ++w) TexturePolygon(ActiveWalls()[w], TextureCount ? w % TextureCount : 0);
    // A second generation inherits every texture, as after any edit elsewhere.
    RegenerateWalls();
    // The edge flags are refreshed last, after the final set of walls.
    RefreshEdgeFlags();
}

// Byte copies of the whole document struct. The texture library's globals are outside doc and are
// not saved or restored.
void SaveDocument(MapDocument& copy) { std::memcpy(&copy, &doc, sizeof doc); }
void RestoreDocument(const MapDocument& copy) { std::memcpy(&doc, &copy, sizeof doc); }

// Built on the first call and never freed. That first call also leaves doc holding the full map.
const MapDocument& BuiltFullMap() {
    static MapDocument* copy = [] {
        BuildFullMap();
        auto* c = new MapDocument;
        SaveDocument(*c);
        return c;
    }();
    return *copy;
}
