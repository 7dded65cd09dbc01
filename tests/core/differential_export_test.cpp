// differential_export_test.cpp — the indexed PlayStation export against the plain-scan
// export on random maps: identical map and ".tui" bytes and the same messages; and the
// visible-set gathering and counting against the plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "document/floors.h"
#include "document/walls.h"
#include "export/export_indexes.h"
#include "export/psx_export.h"
#include "export/pvs.h"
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
        // Counting the exported vertices merges them as the export does.
        if (fastDone) {
            EXPECT_EQ(CountPsxVertices(), PsxVertexCount) << "seed " << seed;
        }
        if (literalDone) ++exported;
        EXPECT_EQ(fastMessages, literalMessages) << "seed " << seed;
        EXPECT_EQ(ReadBytes(fast), ReadBytes(literal)) << "seed " << seed << ", " << doc.numFloors << " floors";
        EXPECT_EQ(ReadBytes(dir.Path() + "/fast.tui"), ReadBytes(dir.Path() + "/literal.tui")) << "seed " << seed;
    }
    EXPECT_GT(exported, 60) << "most random maps should export, so that their bytes are compared";
}

// The visible-set gathering through the corner grid against the plain scan, with first
// corners spread over the whole coordinate range, crowded into a few cells, lying
// exactly at the visible range of a probe, and with a list too short for the set.
TEST(DifferentialExportTest, GatheringAnswersAsThePlainScan) {
    std::mt19937 rng(11);
    std::vector<uint16_t> fast(MAX_FLOORS + MAX_WALLS), literal(MAX_FLOORS + MAX_WALLS);
    for (int trial = 0; trial < 60; ++trial) {
        ResetDocument();
        const bool crowded = trial % 3 == 0;
        auto coordinate = [&] {
            return static_cast<int16_t>(crowded ? static_cast<int>(rng() % 9000) - 4500
                                                : static_cast<int>(rng() % 65536) - 32768);
        };
        doc.numVertices = 1 + static_cast<int>(rng() % MAX_VERTICES);
        for (int v = 0; v < doc.numVertices; ++v)
            doc.vertices[v] = {coordinate(), 0, coordinate(), 0};
        doc.numSideVertices = 1 + static_cast<int>(rng() % MAX_SIDE_VERTICES);
        for (int v = 0; v < doc.numSideVertices; ++v)
            ActiveSideVertices()[v] = {coordinate(), 0, coordinate(), 0};
        doc.numFloors = static_cast<int>(rng() % (MAX_FLOORS + 1));
        for (int f = 0; f < doc.numFloors; ++f)
            doc.floors[f].vertexIndex[0] = static_cast<uint16_t>(rng() % doc.numVertices);
        doc.numWalls = static_cast<int>(rng() % (MAX_WALLS + 1));
        for (int w = 0; w < doc.numWalls; ++w)
            ActiveWalls()[w].vertexIndex[0] = static_cast<uint16_t>(rng() % doc.numSideVertices);

        ExportIndexScope scope(true);
        for (int probe = 0; probe < 200; ++probe) {
            MapVertex a = doc.vertices[rng() % doc.numVertices];
            if (probe % 4 ==
                1) { // exactly at the range, or a unit either side, along an axis or a 3-4-5 line
                const MapVertex& c = doc.vertices[rng() % doc.numVertices];
                const int d = static_cast<int>(rng() % 3) - 1;
                const bool axis = rng() % 2 == 0;
                const int x = c.x + (axis ? 3500 + d : 2100 + d), z = c.z + (axis ? 0 : 2800);
                if (x > 32767 || z > 32767) continue;
                a = {static_cast<int16_t>(x), 0, static_cast<int16_t>(z), 0};
            } else if (probe % 4 == 2) {
                a = {coordinate(), 0, coordinate(), 0};
            }
            const int capacity =
                probe % 5 == 0 ? static_cast<int>(rng() % 40) : static_cast<int>(fast.size());
            const int fastCount = PvsGatherSetIndexed(a, fast.data(), capacity);
            const int literalCount = PvsGatherSet(a, literal.data(), capacity);
            ASSERT_EQ(fastCount, literalCount) << "trial " << trial << " probe " << probe;
            ASSERT_EQ(PvsCountSetIndexed(a), literalCount) << "trial " << trial << " probe " << probe;
            const int written = std::min(capacity, literalCount);
            EXPECT_EQ(std::vector<uint16_t>(fast.begin(), fast.begin() + written),
                      std::vector<uint16_t>(literal.begin(), literal.begin() + written))
                << "trial " << trial << " probe " << probe;
        }
    }
}

// FNV-1a of the bytes.
uint64_t Digest(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

// The random maps' files with the nearby sets are the files the export wrote before
// the sets in sight and the list compaction were added: tests/golden holds their
// sizes and digests, one line per map.
TEST(DifferentialExportTest, NearbySetsWriteTheFilesTheyAlwaysWrote) {
    TempDir dir;
    FakeTextures();
    const std::string path = dir.Path() + "/map.psx";
    const std::string goldenPath =
        std::string(MAPEDIT_SOURCE_DIR) + "/tests/golden/differential_export_digests.txt";
    const std::vector<uint8_t> goldenBytes = ReadBytes(goldenPath);
    const std::string golden(goldenBytes.begin(), goldenBytes.end());
    ASSERT_FALSE(golden.empty()) << goldenPath;
    std::string lines;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        std::mt19937 rng(seed);
        BuildRandomTexturedMap(rng);
        ScopedRecordingHost host;
        std::remove(path.c_str());
        const bool done = ExportPsx(path.c_str());
        const std::vector<uint8_t> bytes = done ? ReadBytes(path) : std::vector<uint8_t>();
        char line[96];
        std::snprintf(line, sizeof line, "%u %d %zu %016llx\n", seed, done ? 1 : 0, bytes.size(),
                      static_cast<unsigned long long>(Digest(bytes)));
        lines += line;
    }
    EXPECT_EQ(lines, golden);
}

}  // namespace
