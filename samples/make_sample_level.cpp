// make_sample_level.cpp — builds the sample courtyard level with the editor's own
// operations and saves it as a map file.
//
// Usage: make_sample_level TEXTURE_DIR OUT.map
// A courtyard of grass with a paved cross path, a raised wooden deck reached by
// steps of 64, a stone terrace reached by a sloped ramp, a sunken pool, generated
// walls, every polygon textured (the path and the pool span one texture each), three
// coloured lights and two marker entities.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/selection.h"
#include "document/texture_assign.h"
#include "document/walls.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

constexpr int kCols = 13;  // cells along x
constexpr int kRows = 12;  // cells along z

enum Area { GRASS, PATH, DECK, STEP, TERRACE, RAMP, POOL };

Area AreaAt(int cx, int cz) {
    if (cx >= 9 && cz >= 7) return DECK;                 // raised deck in the far corner
    if (cx >= 6 && cx <= 8 && cz >= 8 && cz <= 9) return STEP;  // steps up to it
    if (cx <= 3 && cz <= 2) return TERRACE;              // stone terrace near the origin
    if ((cx == 4 || cx == 5) && cz == 1) return RAMP;    // ramp down from the terrace
    if (cx >= 1 && cx <= 3 && cz >= 6 && cz <= 8) return POOL;
    if (cz == 4 || cx == 6) return PATH;
    return GRASS;
}

int HeightOf(Area area, int cx) {
    switch (area) {
    case DECK: return -256;
    case STEP: return -64 * (cx - 5);  // -64, -128, -192 towards the deck
    case TERRACE: return -256;
    case POOL: return 128;
    default: return 0;
    }
}

void Fail(const char* what) {
    std::fprintf(stderr, "make_sample_level: %s\n", what);
    std::exit(1);
}

int Texture(const char* name) {
    int id = FindTexture(name);
    if (id < 0) Fail((std::string("missing sample texture ") + name).c_str());
    return id;
}

// Selects every floor tile of one area.
void SelectArea(Area area) {
    UnselectAll();
    for (int cz = 0; cz < kRows; ++cz)
        for (int cx = 0; cx < kCols; ++cx)
            if (AreaAt(cx, cz) == area) AddToSelection(SELECT_FLOOR, cz * kCols + cx);
}

void AddEntity(const char* name, float x, float y, float z, bool light, float r, float g, float b,
               float intensity) {
    Entity& e = doc.entities[doc.numEntities];
    std::memset(&e, 0, sizeof e);
    e.id = doc.numEntities;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.x = x, e.y = y, e.z = z;
    e.lightEnabled = light ? 1 : 0;
    e.red = r, e.green = g, e.blue = b, e.intensity = intensity;
    doc.numEntities++;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sample_level TEXTURE_DIR OUT.map\n");
        return 2;
    }
    SeedRandom(20261215);
    ResetDocument();
    if (!SetTextureDirectory(argv[1])) Fail("texture directory name too long");
    ScanTextureDirectory(TextureDirectory);

    // Tiles, row by row, so tile (cx, cz) is floor polygon cz * kCols + cx.
    for (int cz = 0; cz < kRows; ++cz)
        for (int cx = 0; cx < kCols; ++cx) {
            Area area = AreaAt(cx, cz);
            MapVertex origin = {static_cast<int16_t>(cx * TILESIZE), static_cast<int16_t>(HeightOf(area, cx)),
                                static_cast<int16_t>(cz * TILESIZE), 0};
            if (AddFloorTile(origin) < 0) Fail("tile refused");
        }
    // The ramp: corner heights fall from the terrace (-256) to the ground in two tiles.
    for (int cx = 4; cx <= 5; ++cx) {
        const MapPolygon& p = doc.floors[1 * kCols + cx];
        for (int k = 0; k < 4; ++k) {
            MapVertex& v = doc.vertices[p.vertexIndex[k]];
            int along = v.x / TILESIZE - 4;  // 0 at the terrace edge, 2 at the foot
            v.y = static_cast<int16_t>(-256 + 128 * along);
        }
    }
    RegenerateWalls();

    // Floors: one texture per tile, the path and the pool spanning theirs.
    struct {
        Area area;
        const char* texture;
        bool span;
    } floorTextures[] = {{GRASS, "grass.tim", false}, {PATH, "tiles.tim", false}, {DECK, "planks.tim", false},
                         {STEP, "planks.tim", false},  {TERRACE, "stone.tim", false}, {RAMP, "stone.tim", true},
                         {POOL, "water.tim", true}};
    for (const auto& t : floorTextures) {
        SelectArea(t.area);
        if (!AssignTexture(Texture(t.texture), t.span)) Fail("floor texturing failed");
    }
    // Walls: brick quads, metal triangles.
    UnselectAll();
    for (int w = 0; w < doc.numWalls; ++w)
        if (ActiveWalls()[w].vertexCount == 4) AddToSelection(SELECT_WALL, w);
    AssignTexturePlain(Texture("brick.tim"));
    SelectAllTriangles();
    AssignTexturePlain(Texture("metal.tim"));
    UnselectAll();

    AddEntity("Torch deck", 6600, -500, 5400, true, 1.0f, 0.55f, 0.2f, 4.0f);
    AddEntity("Pool glow", 1500, 0, 4500, true, 0.3f, 0.6f, 1.0f, 3.0f);
    AddEntity("Courtyard lamp", 4200, -800, 2700, true, 1.0f, 0.95f, 0.8f, 6.0f);
    AddEntity("Player start", 3900, 0, 600, false, 0, 0, 0, 0);
    AddEntity("Key pickup", 1200, -256, 600, false, 0, 0, 0, 0);
    ComputeVertexLighting();
    RefreshEdgeFlags();  // stored with the map: the views show them as loaded

    // A view that shows the whole courtyard.
    doc.TopX = (kCols * TILESIZE) / 2;   // world x at the view's centre
    doc.TopZ = -(kRows * TILESIZE) / 2;  // the centre lies at z = -TopZ
    doc.zoom = 16.0;
    // The preview looks across the pool and the path to the steps and the deck.
    doc.previewX = -4500;
    doc.previewY = 1800;
    doc.previewZ = -1800;
    doc.previewYaw = 200;
    doc.previewPitch = -28;

    std::string error;
    if (!SaveMap(argv[2], &error)) Fail(error.c_str());
    std::printf("sample level: %d floors, %d walls, %d entities\n", doc.numFloors, doc.numWalls, doc.numEntities);
    return 0;
}
