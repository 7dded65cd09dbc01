// differential_export_test.cpp — the indexed PlayStation export against the plain-scan
// export on random maps: identical map and ".tui" bytes and the same messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "document/walls.h"
#include "export/psx_export.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_library.h"

namespace {

// A random textured map: tiles on a small grid at random heights (shared corners,
// repeated cells, steps and slopes), walls generated and textured, a few entities.
void BuildRandomTexturedMap(std::mt19937& rng) {
    ResetDocument();
    SeedRandom(rng());
    const int side = 2 + static_cast<int>(rng() % 9);
    const int tiles = 1 + static_cast<int>(rng() % (side * side + 4));
    const int spacing = rng() % 2 ? TILESIZE : 2 * TILESIZE;  // sparse maps link nothing
    for (int t = 0; t < tiles; ++t) {
        const MapVertex origin = {static_cast<int16_t>(spacing * static_cast<int>(rng() % side) - 3000),
                                  static_cast<int16_t>(-64 * static_cast<int>(rng() % 6)),
                                  static_cast<int16_t>(spacing * static_cast<int>(rng() % side) - 2000), 0};
        const int f = AddFloorTile(origin);
        if (f >= 0 && rng() % 4 == 0) doc.vertices[doc.floors[f].vertexIndex[rng() % 4]].y -= 64;
    }
    if (rng() % 3 == 0 && doc.numFloors < MAX_FLOORS) doc.floors[doc.numFloors++] = doc.floors[0];  // a copy
    RegenerateWalls();
    for (int f = 0; f < doc.numFloors; ++f) doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
    MapPolygon* walls = ActiveWalls();
    for (int w = 0; w < doc.numWalls; ++w) walls[w].textureState = TEXTURE_STATE_TEXTURED;
    for (int f = 0; f < doc.numFloors; ++f) doc.floors[f].TexId = static_cast<int32_t>(rng() % TextureCount);
    for (int w = 0; w < doc.numWalls; ++w) walls[w].TexId = static_cast<int32_t>(rng() % TextureCount);
    doc.numEntities = 2;
    for (int e = 0; e < 2; ++e) {
        doc.entities[e] = Entity{};
        doc.entities[e].lightEnabled = e;
        doc.entities[e].x = -1000.0f + 500.0f * static_cast<float>(rng() % 8);
        doc.entities[e].z = -1000.0f;
        doc.entities[e].red = doc.entities[e].green = doc.entities[e].blue = 1.0f;
        doc.entities[e].intensity = 3.0f;
    }
    RegenerateWalls();
}

void FakeTextures() {
    TextureCount = 3;
    for (int s = 0; s < TextureCount; ++s) {
        Textures[s].p = {static_cast<int16_t>(320 + 64 * s), 0, 64, 32};
        Textures[s].TimFlags = static_cast<uint32_t>(s);
        Textures[s].ClutRect = {0, static_cast<int16_t>(480 + s), 16, 1};
        std::snprintf(Textures[s].FileName, sizeof Textures[s].FileName, "Tex%d.tim", s);
    }
    SetTextureDirectory("/textures");
}

TEST(DifferentialExportTest, RandomMapsExportIdenticalBytes) {
    TempDir dir;
    FakeTextures();
    const std::string fast = dir.Path() + "/fast.psx", literal = dir.Path() + "/literal.psx";
    int exported = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        std::mt19937 rng(seed);
        BuildRandomTexturedMap(rng);
        ScopedRecordingHost literalHost;
        const bool literalDone = ExportPsxLiteral(literal.c_str());
        std::vector<std::string> literalMessages;
        for (const RecordedMessage& m : literalHost.messages) literalMessages.push_back(m.caption + m.text);
        literalHost.Clear();
        const bool fastDone = ExportPsx(fast.c_str());
        std::vector<std::string> fastMessages;
        for (const RecordedMessage& m : literalHost.messages) fastMessages.push_back(m.caption + m.text);
        EXPECT_EQ(fastDone, literalDone) << "seed " << seed;
        if (literalDone) ++exported;
        EXPECT_EQ(fastMessages, literalMessages) << "seed " << seed;
        EXPECT_EQ(ReadBytes(fast), ReadBytes(literal)) << "seed " << seed << ", " << doc.numFloors << " floors";
        EXPECT_EQ(ReadBytes(dir.Path() + "/fast.tui"), ReadBytes(dir.Path() + "/literal.tui")) << "seed " << seed;
    }
    EXPECT_GT(exported, 60) << "most random maps should export, so that their bytes are compared";
}

}  // namespace
