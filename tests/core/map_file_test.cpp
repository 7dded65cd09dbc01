// map_file_test.cpp — saving and loading the map file: the byte layout, exact round
// trips, texture names found again, progress steps, and refused files that leave the
// open map as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "base/byte_io.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_file.h"
#include "document/texture_assign.h"
#include "document/texture_names.h"
#include "document/walls.h"
#include "export/psx_export.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

// A 16-bit direct-colour TIM of width x height pixels.
std::vector<uint8_t> SmallTim(int16_t width = 2, int16_t height = 2) {
    // The third word is the pixel block length. It counts the block's own 12 header bytes: the
    // length word plus four 16-bit fields for position and size.
    ByteWriter out;
    out.U32(0x10), out.U32(TIM_MODE_16BIT), out.U32(12 + width * height * 2);
    out.I16(0), out.I16(0), out.I16(width), out.I16(height);
    out.Zeros(static_cast<size_t>(width * height * 2));
    return std::move(out.bytes);
}

// A copy of the whole document, to tell whether a load changed anything.
struct Snapshot {
    // The copy lives on the heap. Unchanged() compares every byte of the document, padding
    // included.
    std::unique_ptr<MapDocument> copy = std::make_unique<MapDocument>();
    Snapshot() { std::memcpy(copy.get(), &doc, sizeof doc); }
    bool Unchanged() const { return std::memcmp(copy.get(), &doc, sizeof doc) == 0; }
};

// Where the fields of a map with the given counts lie.
struct Layout {
    // V, F, S, W and E are the counts of vertices, floors, side vertices, walls and entities. The
    // header runs to offset 80, where the vertex count sits. Vertices take 8 bytes and polygons
    // 96. After the walls comes a 32-byte block: misc1 8, misc2 8, RenderMode 4, moveSpeed 4,
    // previewYaw 8. Entities take 56 bytes each, and the texture names follow them.
    size_t V, F, S, W, E;
    // This is the offset of the first floor record. The floor count sits 4 bytes before it.
    size_t Floors() const { return 84 + 8 * V + 4; }
    size_t SideVertexCount() const { return Floors() + 96 * F; }
    size_t WallCount() const { return SideVertexCount() + 4 + 8 * S; }
    size_t Walls() const { return WallCount() + 4; }
    size_t EntityCount() const { return Walls() + 96 * W + 8 + 8 + 4 + 4 + 8; }
    size_t Names() const { return EntityCount() + 4 + 56 * E; }
};

// Overwrites four bytes at the offset, lowest byte first, the same little-endian order the writer
// uses.
void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

class MapFileTest : public ::testing::Test {
  protected:
    TempDir textures; // the texture directory
    TempDir maps;     // where maps are saved
    ScopedRecordingHost host;

    // Texture indices follow name order: brick.tim is 0 and stone.tim is 1. Several tests rely on
    // that mapping.
    void SetUp() override {
        ResetDocument();
        TextureCount = 0;
        ASSERT_TRUE(WriteBytes(textures.File("brick.tim"), SmallTim()));
        ASSERT_TRUE(WriteBytes(textures.File("stone.tim"), SmallTim(4, 4)));
        ASSERT_TRUE(SetTextureDirectory(textures.Path().c_str()));
        ScanTextureDirectory(TextureDirectory);
        ASSERT_EQ(TextureCount, 2); // brick 0, stone 1
    }
    // The document and TextureCount are globals, so they are reset here to keep them from leaking
    // into the next test.
    void TearDown() override {
        ResetDocument();
        TextureCount = 0;
    }

    // Two tiles at different heights with their walls, textured here and there, two
    // entities, and every saved value away from its initial value.
    static void BuildSampleMap() {
        // Every saved field gets a value that differs from the reset default, so a field the round
        // trip drops or swaps shows up.
        doc.workPlane = WorkPlane{1, -128, 3, 4};
        doc.TopX = 100, doc.TopY = -200, doc.TopZ = 300;
        doc.zoom = 2.5;
        doc.previewPitch = 0.25, doc.CamY = -7.5, doc.cameraSpare = 9.0;
        doc.previewX = 1200.5, doc.previewY = -640.0, doc.previewZ = 33.0;
        for (int i = 0; i < 8; ++i)
            doc.misc1[i] = static_cast<uint8_t>(0xA0 + i), doc.misc2[i] = static_cast<uint8_t>(i);
        doc.RenderMode = RENDER_SOLID;
        doc.moveSpeed = 3.5f;
        doc.previewYaw = 1.25;
        AddFloorTile(MapVertex{0, 0, 0, 0});
        // The second tile sits 256 lower, so RegenerateWalls builds walls between the two tiles.
        // Its vertices are 4..7, which puts vertex 5 in that tile. The reserved value 77 checks
        // that the spare field survives a save.
        AddFloorTile(MapVertex{600, -256, 0, 0});
        doc.vertices[5].reserved = 77;
        RegenerateWalls();
        ASSERT_GT(doc.numWalls, 1);

        MapPolygon& floor = doc.floors[0];
        floor.textureState = TEXTURE_STATE_TEXTURED;
        floor.TexId = 1;
        floor.uv[0] = TexCoord{0.125, 0.5}, floor.uv[2] = TexCoord{-1.0, 3.75};
        // The ASSERT above needs at least two walls, because wall 1 is used below. Wall 1 gets
        // brick and every other wall stone.
        floor.edgeFlags[2] = 0;
        doc.floors[1].TexId = 0; // untextured; its slot's name is stored all the same
        MapPolygon& wall = ActiveWalls()[1];
        wall.textureState = TEXTURE_STATE_TEXTURED;
        wall.TexId = 0;
        wall.uv[1] = TexCoord{2.0, 0.0625};
        for (int w = 0; w < doc.numWalls; ++w)
            if (w != 1) ActiveWalls()[w].TexId = 1;

        Entity& light = doc.entities[doc.numEntities++];
        light = Entity{0, "torch", 10.5f, -300.0f, 20.0f, 1, 1.0f, 0.5f, 0.25f, 2.0f};
        Entity& marker = doc.entities[doc.numEntities++];
        marker = Entity{1, "start point here", -5.0f, 0.0f, 1e6f, 0, 0, 0, 0, 0};
        // A selection is left in place so the round trip can check that loading clears it.
        doc.numSelected = 1;
        doc.selection[0] = SelectionEntry{SELECT_FLOOR, 0};
    }

    std::string Save(const char* name = "level.map") {
        std::string path = maps.File(name);
        std::string error;
        // EXPECT rather than ASSERT, so the path is returned even when saving fails. The error
        // text is streamed into the failure message.
        EXPECT_TRUE(SaveMap(path.c_str(), &error)) << error;
        return path;
    }
};

TEST_F(MapFileTest, EmptyMapIsOneHundredThirtyTwoBytesInFieldOrder) {
    doc.formatVersion = 1;
    doc.workPlane = WorkPlane{-1, 64, 2, 3};
    doc.TopX = 5, doc.TopY = -6, doc.TopZ = 7;
    doc.previewPitch = 0.5, doc.CamY = 1.5, doc.cameraSpare = 2.5;
    doc.misc1[0] = 0x11, doc.misc2[7] = 0x22;
    doc.RenderMode = RENDER_WIREFRAME;
    doc.previewYaw = -3.0;

    // Expected bytes for an empty map, in field order. The unset doubles and the float 1.0 are the
    // values ResetDocument leaves. misc1 is written as 0x11 followed by 7 zeros, and misc2 as 7
    // zeros followed by 0x22. The four zero counts are vertices, floors, side vertices and walls.
    // The last I32 is the entity count at offset 128, which makes 132 bytes.
    ByteWriter expected;
    expected.I32(1);
    expected.I16(-1), expected.I16(64), expected.I16(2), expected.I16(3);
    expected.I32(5), expected.I32(-6), expected.I32(7);
    for (double d : {10.0, 0.5, 1.5, 2.5, 0.0, 50.0, 0.0})
        expected.F64(d);
    for (int count = 0; count < 4; ++count)
        expected.I32(0);
    expected.U8(0x11), expected.Zeros(7), expected.Zeros(7), expected.U8(0x22);
    expected.I32(RENDER_WIREFRAME);
    expected.F32(1.0f);
    expected.F64(-3.0);
    expected.I32(0);

    std::vector<uint8_t> bytes = SerializeMap();
    EXPECT_EQ(bytes.size(), 132u);
    EXPECT_EQ(bytes, expected.bytes);
    EXPECT_EQ(ReadBytes(Save()), expected.bytes);
}

TEST_F(MapFileTest, SaveAndLoadKeepEveryRecordAndValueExactly) {
    BuildSampleMap();
    std::string path = Save();
    std::vector<uint8_t> saved = ReadBytes(path);
    Snapshot before;
    // The bank index is kept across the reset so the loaded walls can be compared with the same
    // bank's walls from before.
    const int bank = doc.activeWallBank;

    ResetDocument();
    doc.activeWallBank = bank;
    // A stale selection count is planted to show that LoadMap clears it.
    doc.numSelected = 3;
    ASSERT_TRUE(LoadMap(path.c_str()));
    EXPECT_TRUE(host.messages.empty());

    const MapDocument& was = *before.copy;
    EXPECT_EQ(doc.formatVersion, 1);
    EXPECT_EQ(0, std::memcmp(&doc.workPlane, &was.workPlane, sizeof doc.workPlane));
    EXPECT_EQ(doc.TopX, 100);
    EXPECT_EQ(doc.TopY, -200);
    EXPECT_EQ(doc.TopZ, 300);
    EXPECT_EQ(doc.zoom, 2.5);
    EXPECT_EQ(doc.previewPitch, 0.25);
    EXPECT_EQ(doc.CamY, -7.5);
    EXPECT_EQ(doc.cameraSpare, 9.0);
    EXPECT_EQ(doc.previewX, 1200.5);
    EXPECT_EQ(doc.previewY, -640.0);
    EXPECT_EQ(doc.previewZ, 33.0);
    EXPECT_EQ(0, std::memcmp(doc.misc1, was.misc1, 8));
    EXPECT_EQ(0, std::memcmp(doc.misc2, was.misc2, 8));
    EXPECT_EQ(doc.RenderMode, RENDER_SOLID);
    EXPECT_EQ(doc.moveSpeed, 3.5f);
    EXPECT_EQ(doc.previewYaw, 1.25);

    ASSERT_EQ(doc.numVertices, was.numVertices);
    EXPECT_EQ(0, std::memcmp(doc.vertices, was.vertices, sizeof(MapVertex) * was.numVertices));
    ASSERT_EQ(doc.numFloors, was.numFloors);
    EXPECT_EQ(0, std::memcmp(doc.floors, was.floors, sizeof(MapPolygon) * was.numFloors));
    ASSERT_EQ(doc.numWalls, was.numWalls);
    ASSERT_EQ(doc.numSideVertices, was.numSideVertices);
    EXPECT_EQ(0, std::memcmp(ActiveWalls(), was.wallBanks[bank].walls, sizeof(MapPolygon) * was.numWalls));
    EXPECT_EQ(0, std::memcmp(ActiveSideVertices(), was.wallBanks[bank].sideVertices,
                             sizeof(SideVertex) * was.numSideVertices));
    ASSERT_EQ(doc.numEntities, 2);
    EXPECT_EQ(0, std::memcmp(doc.entities, was.entities, sizeof(Entity) * 2));
    EXPECT_EQ(doc.numSelected, 0);
    EXPECT_EQ(doc.activeWallBank, bank);

    // Serialising the loaded document again must give back the saved file byte for byte.
    EXPECT_EQ(SerializeMap(), saved);
}

TEST_F(MapFileTest, SerialisingOverAnEarlierBufferGivesTheSameBytes) {
    // The undo history serialises into the memory of bytes it no longer needs.
    BuildSampleMap();
    const std::vector<uint8_t> expected = SerializeMap();
    struct Row {
        const char* what;
        std::vector<uint8_t> buffer;
    } rows[] = {
        {"empty", {}},
        {"longer, other bytes", std::vector<uint8_t>(expected.size() * 3, 0xAB)},
        {"shorter", std::vector<uint8_t>(7, 1)},
        {"the same bytes", expected},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The buffer must end up exactly the map's size and content, whatever length or bytes it
        // held before. The rows cover empty, longer, shorter and identical buffers.
        SerializeMapInto(row.buffer);
        EXPECT_EQ(row.buffer, expected);
    }
}

TEST_F(MapFileTest, CountsOutsideTheirTablesAreWrittenAsTheNearestEnd) {
    // A count below 0 writes an empty table, one above the capacity the whole table;
    // nothing past a table is read.
    struct Row {
        const char* what;
        // A pointer to member picks which count of the document the row sets.
        int32_t MapDocument::*count;
        int32_t value, written;
        size_t imageSize;
    } rows[] = {
        {"vertices below 0", &MapDocument::numVertices, -5, 0, MAP_VERTEX_IMAGE_SIZE},
        {"vertices above capacity", &MapDocument::numVertices, MAX_VERTICES + 7, MAX_VERTICES,
         MAP_VERTEX_IMAGE_SIZE},
        {"entities below 0", &MapDocument::numEntities, -1, 0, MAP_ENTITY_IMAGE_SIZE},
        {"entities above capacity", &MapDocument::numEntities, MAX_ENTITIES + 1, MAX_ENTITIES,
         MAP_ENTITY_IMAGE_SIZE},
    };
    const size_t empty = SerializeMap().size();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetDocument();
        doc.*row.count = row.value;
        const std::vector<uint8_t> bytes = SerializeMap();
        // The size tells how many records were written. For vertices above capacity that is empty
        // + MAP_VERTEX_IMAGE_SIZE * MAX_VERTICES.
        EXPECT_EQ(bytes.size(), empty + row.imageSize * static_cast<size_t>(row.written));
        ResetDocument();
        // The same document with the count already at its clamped value must serialise to
        // identical bytes.
        doc.*row.count = row.written;
        EXPECT_EQ(bytes, SerializeMap());
    }
}

TEST_F(MapFileTest, LoadingFillsTheActiveBankAndLeavesTheOtherAlone) {
    BuildSampleMap();
    std::string path = Save();
    int32_t walls = doc.numWalls;
    ResetDocument();
    doc.activeWallBank = 1;
    // These values in the inactive bank and the bookkeeping fields are planted to show that the
    // load leaves them as they were.
    doc.wallBanks[0].walls[0].colour[0] = 42;
    doc.previousNumWalls = 9;
    doc.edgeFlagsDirty = 0;
    ASSERT_TRUE(LoadMap(path.c_str()));
    EXPECT_EQ(doc.activeWallBank, 1);
    EXPECT_EQ(doc.numWalls, walls);
    EXPECT_EQ(doc.wallBanks[0].walls[0].colour[0], 42);
    EXPECT_EQ(doc.previousNumWalls, 9);
    EXPECT_EQ(doc.edgeFlagsDirty, 0);
}

TEST_F(MapFileTest, EntitiesWithoutPolygonsHaveNoNames) {
    doc.entities[doc.numEntities++] = Entity{0, "lamp", 1, 2, 3, 1, 0.5f, 0.5f, 0.5f, 4};
    doc.entities[doc.numEntities++] = Entity{1, "", -1, -2, -3, 0, 0, 0, 0, 0};
    std::vector<uint8_t> bytes = SerializeMap();
    // With no polygons, nothing follows the entity records, so the file is the 132-byte empty map
    // plus two 56-byte entities.
    ASSERT_EQ(bytes.size(), 132u + 2 * 56u);
    ByteReader in(bytes.data(), bytes.size());
    int32_t count, id;
    char name[20];
    float x;
    // Offset 128 holds the entity count. Each record starts with an I32 id and a 20-byte name,
    // followed by the float x.
    in.Seek(128), in.I32(count), in.I32(id), in.Bytes(name, 20), in.F32(x);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(id, 0);
    EXPECT_STREQ(name, "lamp");
    EXPECT_EQ(x, 1.0f);

    std::string path = Save();
    ResetDocument();
    doc.numEntities = 5;
    // Slots past the loaded count are cleared, so the leftover intensity of 9 must read 0 after
    // the load.
    doc.entities[4].intensity = 9; // cleared by the load
    ASSERT_TRUE(LoadMap(path.c_str()));
    EXPECT_EQ(doc.numEntities, 2);
    EXPECT_STREQ(doc.entities[0].name, "lamp");
    EXPECT_EQ(doc.entities[1].z, -3.0f);
    EXPECT_EQ(doc.entities[4].intensity, 0.0f);
}

TEST_F(MapFileTest, EveryPolygonStoresTheNameOfTheSlotItsTexIdNames) {
    AddFloorTile(MapVertex{0, 0, 0, 0});
    AddFloorTile(MapVertex{600, 0, 0, 0});
    AddFloorTile(MapVertex{1200, 0, 0, 0});
    doc.floors[0].TexId = 1;            // untextured, still named
    // A TexId of MAX_TEXTURES or -1 lies outside the table and stores an empty name, written as
    // length 0. A valid TexId stores its slot's name even when the polygon is untextured.
    doc.floors[1].TexId = MAX_TEXTURES; // outside the table: empty name
    doc.floors[2].TexId = -1;
    std::vector<uint8_t> bytes = SerializeMap();
    Layout layout{12, 3, 0, 0, 0};
    ByteWriter names;
    // Each name is an I32 length followed by that many bytes, with no terminator. Three tiles of
    // four vertices give the Layout counts 12 and 3.
    names.I32(9), names.Bytes("stone.tim", 9), names.I32(0), names.I32(0);
    ASSERT_EQ(bytes.size(), layout.Names() + names.Size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + layout.Names(), bytes.end()), names.bytes);

    std::string path = Save();
    ASSERT_TRUE(LoadMap(path.c_str()));
    EXPECT_EQ(doc.floors[0].TexId, 1);
    // Loading restores the index but not a textured state the polygon never had.
    EXPECT_EQ(doc.floors[0].textureState, TEXTURE_STATE_UNTEXTURED);
    EXPECT_EQ(doc.floors[1].TexId, -1);
    EXPECT_EQ(doc.floors[2].TexId, -1);
}

TEST_F(MapFileTest, LoadRebuildsTheLibraryAndFindsTexturesByName) {
    BuildSampleMap();
    std::string path = Save();
    // A new texture sorts first and shifts every index by one.
    ASSERT_TRUE(WriteBytes(textures.File("aaa.tim"), SmallTim()));
    // Clearing TextureCount shows that LoadMap rescans the directory itself. With aaa.tim sorting
    // first, brick becomes 1 and stone 2.
    TextureCount = 0;
    ASSERT_TRUE(LoadMap(path.c_str()));
    EXPECT_EQ(TextureCount, 3);
    EXPECT_EQ(doc.floors[0].TexId, 2); // stone
    EXPECT_EQ(doc.floors[1].TexId, 1); // brick
    EXPECT_EQ(ActiveWalls()[1].TexId, 1);
    EXPECT_EQ(ActiveWalls()[0].TexId, 2);
}

TEST_F(MapFileTest, FirstRegenerationAfterLoadingInheritsTheLoadedWalls) {
    BuildSampleMap();
    std::string path = Save();
    const MapPolygon textured = ActiveWalls()[1];
    ResetDocument();
    ASSERT_TRUE(LoadMap(path.c_str()));
    // The first RegenerateWalls after a load must carry over the loaded wall's texture, UV and
    // colour to the wall rebuilt in its place.
    RegenerateWalls();
    bool found = false;
    for (int w = 0; w < doc.numWalls; ++w) {
        const MapPolygon& wall = ActiveWalls()[w];
        if (wall.textureState != TEXTURE_STATE_TEXTURED) continue;
        found = true;
        EXPECT_EQ(wall.TexId, 0);
        EXPECT_EQ(wall.uv[1].u, textured.uv[1].u);
        EXPECT_EQ(wall.uv[1].v, textured.uv[1].v);
        EXPECT_EQ(0, std::memcmp(wall.colour, textured.colour, 3));
    }
    EXPECT_TRUE(found);
}

TEST_F(MapFileTest, MissingTextureIsLoadedFromTheMapsFolderUnderItsStoredName) {
    BuildSampleMap();
    std::string path = Save();
    // The copy beside the map is 8x8, unlike the 4x4 in the texture folder. The width check below
    // proves which file was read.
    ASSERT_TRUE(WriteBytes(maps.File("stone.tim"), SmallTim(8, 8)));
    std::filesystem::remove(textures.File("stone.tim"));
    ASSERT_TRUE(LoadMap(path.c_str()));
    EXPECT_EQ(TextureCount, 2); // brick from the directory, stone from beside the map
    EXPECT_STREQ(Textures[1].FileName, "stone.tim");
    EXPECT_EQ(Textures[1].p.w, 8);
    EXPECT_EQ(doc.floors[0].TexId, 1);
    // Wall 0 names the same stone.tim as floor 0. It resolves to the same slot, so TextureCount
    // stays 2.
    EXPECT_EQ(ActiveWalls()[0].TexId, 1); // found again by name, not loaded twice
    // The next save stores the same name.
    EXPECT_EQ(ReadBytes(path), SerializeMap());
}

TEST_F(MapFileTest, StoredNamesWithADirectoryPartAreNotOpened) {
    std::filesystem::create_directory(maps.File("sub"));
    ASSERT_TRUE(WriteBytes(maps.File("sub/x.tim"), SmallTim()));
    ASSERT_TRUE(WriteBytes(maps.File("x.tim"), SmallTim()));
    const char* names[] = {"sub/x.tim", "../x.tim", "..", "sub\\x.tim", "", "gone.tim"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        AddFloorTile(MapVertex{0, 0, 0, 0});
        // The file keeps only one floor's name, replaced by the row's name. Stored names that
        // contain a path separator or "..", and names not found, all leave TexId at -1 and add no
        // texture.
        std::vector<uint8_t> bytes = SerializeMap();
        Layout layout{4, 1, 0, 0, 0};
        bytes.resize(layout.Names());
        ByteWriter tail;
        tail.I32(static_cast<int32_t>(std::strlen(name))), tail.Bytes(name, std::strlen(name));
        bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
        // With the map in sub, "../x.tim" taken against the map's folder would reach the existing
        // maps/x.tim. It still must not be opened.
        std::string path = maps.File("sub/level.map");
        ASSERT_TRUE(LoadMapFromBytes(bytes.data(), bytes.size(), path.c_str(), nullptr, nullptr));
        EXPECT_EQ(doc.floors[0].TexId, -1);
        EXPECT_EQ(TextureCount, 2);
    }
}

TEST_F(MapFileTest, OtherFormatVersionIsReadAndWrittenBack) {
    doc.formatVersion = 7;
    std::string path = Save();
    ResetDocument();
    ASSERT_TRUE(LoadMap(path.c_str()));
    EXPECT_EQ(doc.formatVersion, 7);
    EXPECT_EQ(SerializeMap(), ReadBytes(path));
}

struct ProgressLog {
    std::vector<std::pair<std::string, int>> steps; // caption ("" keeps it) and advance
    // This is the callback form LoadMap takes. A null caption means "keep the current caption" and
    // is recorded as an empty string.
    static void Record(void* context, const char* caption, int advance) {
        static_cast<ProgressLog*>(context)->steps.emplace_back(caption ? caption : "", advance);
    }
};

TEST_F(MapFileTest, ProgressStepsAddUpToOneHundredInOrder) {
    BuildSampleMap();
    std::string path = Save();
    ProgressLog log;
    ASSERT_TRUE(LoadMap(path.c_str(), ProgressLog::Record, &log));
    int total = 0;
    std::vector<std::pair<std::string, int>> perCaption; // advance summed per caption
    for (const auto& step : log.steps) {
        total += step.second;
        // Steps without a caption add to the latest captioned entry, so a step before any caption
        // would fail the ASSERT. A repeated caption, like the two texture-assigning ones, starts a
        // new entry.
        if (!step.first.empty()) perCaption.emplace_back(step.first, 0);
        ASSERT_FALSE(perCaption.empty());
        perCaption.back().second += step.second;
    }
    EXPECT_EQ(total, 100);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Reading Version", 1},
        {"Reading WorkPlane details", 1},
        {"Reading Camera Location", 10},
        {"Reading Vertices", 2},
        {"Reading Polygons", 2},
        {"Reading Side Vertices", 2},
        {"Reading Walls", 2},
        {"Reading Misc", 2},
        {"Reading Preview settings", 3},
        {"Reading Entity Data", 10},
        {"ReInitialising Texture Memory", 10},
        {"Loading Textures", 20},
        {"Re-Assigning Textures To Floors", 15},
        {"Re-Assigning Textures To Floors", 10},
        {"Load Complete.  Regenerating Map", 10},
    };
    // The captioned advances sum to 100: 1+1+10+2+2+2+2+2+3+10+10+20+15+10+10.
    EXPECT_EQ(perCaption, expected);
}

TEST_F(MapFileTest, FileEndingAnywhereEarlyIsRefusedAndChangesNothing) {
    BuildSampleMap();
    std::vector<uint8_t> bytes = SerializeMap();
    ResetDocument();
    // A tile is placed so the open map differs from the reset state, and the Snapshot can tell
    // whether a refused load touched it.
    AddFloorTile(MapVertex{1800, 64, 1800, 0}); // the open map
    Snapshot open;
    // Every prefix shorter than the full file is tried, from 0 bytes up to one byte short. Each
    // must give exactly one message naming the path and saying "ends early", leaving the document
    // and textures untouched.
    for (size_t size = 0; size < bytes.size(); ++size) {
        host.Clear();
        ASSERT_FALSE(LoadMapFromBytes(bytes.data(), size, "/maps/cut.map", nullptr, nullptr)) << size;
        ASSERT_EQ(host.messages.size(), 1u) << size;
        const std::string& text = host.messages[0].text;
        ASSERT_NE(text.find("/maps/cut.map"), std::string::npos) << text;
        ASSERT_NE(text.find("ends early"), std::string::npos) << text;
        ASSERT_TRUE(open.Unchanged()) << size;
        ASSERT_EQ(TextureCount, 2) << size;
    }
    EXPECT_EQ(host.messages[0].icon, ICON_ERROR);
    // The error message is expected to carry the error icon and to belong to the frame.
    EXPECT_TRUE(host.messages[0].ownedByFrame);
    EXPECT_TRUE(LoadMapFromBytes(bytes.data(), bytes.size(), "/maps/whole.map", nullptr, nullptr));
}

TEST_F(MapFileTest, BadCountsNamesAndCornersAreRefusedNamingFieldOffsetAndValue) {
    BuildSampleMap();
    const std::vector<uint8_t> good = SerializeMap();
    const Layout at{static_cast<size_t>(doc.numVertices), static_cast<size_t>(doc.numFloors),
                    static_cast<size_t>(doc.numSideVertices), static_cast<size_t>(doc.numWalls), 2};
    struct Row {
        const char* what;
        size_t offset;
        int32_t value;
        std::vector<std::string> message; // pieces the text must hold
    };
    // Offsets come from the Layout of the sample map: 8 vertices, 2 floors and 2 entities. The
    // vertex count sits at offset 80, and a floor's vertexCount is its first field. The value 8 is
    // one past the last vertex index, and at.S is one past the last side vertex. 1999 walls is
    // within capacity but runs past the end of the file.
    const Row rows[] = {
        {"vertex count above capacity", 80, 8001, {"numVertices", "offset 80", "8001", "8000"}},
        {"negative vertex count", 80, -1, {"numVertices", "offset 80", "-1"}},
        {"floor count above capacity", at.Floors() - 4, 2001, {"numFloors", "2001"}},
        {"side vertex count above capacity", at.SideVertexCount(), 8001, {"numSideVertices", "8001"}},
        {"wall count above capacity", at.WallCount(), 2001, {"numWalls", "2001"}},
        {"wall count beyond the file", at.WallCount(), 1999, {"numWalls", "ends early"}},
        {"entity count above capacity", at.EntityCount(), 1025, {"numEntities", "1025"}},
        {"name longer than 255 bytes", at.Names(), 256, {"texture name length", "floor polygon 0", "256"}},
        {"negative name length", at.Names(), -5, {"texture name length", "-5"}},
        {"floor with five corners", at.Floors(), 5, {"vertexCount", "floor polygon 0", "5"}},
        {"wall with two corners", at.Walls() + 96, 2, {"vertexCount", "wall 1", "2"}},
        {"floor corner beyond the vertices",
         at.Floors() + 96 + 4,
         8,
         {"vertexIndex[0]", "floor polygon 1", std::to_string(at.Floors() + 96 + 4), "is 8"}},
        {"wall corner beyond the side vertices",
         at.Walls() + 8,
         static_cast<int32_t>(at.S),
         {"vertexIndex[2]", "wall 0", std::to_string(at.Walls() + 8)}},
    };
    // The tile makes the open map differ from a reset document before the snapshot is taken.
    AddFloorTile(MapVertex{0, 0, 0, 0});
    Snapshot open;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<uint8_t> bytes = good;
        PutI32(bytes, row.offset, row.value);
        host.Clear();
        EXPECT_FALSE(LoadMapFromBytes(bytes.data(), bytes.size(), "/maps/bad.map", nullptr, nullptr));
        ASSERT_EQ(host.messages.size(), 1u);
        const std::string& text = host.messages[0].text;
        EXPECT_NE(text.find("/maps/bad.map"), std::string::npos) << text;
        for (const std::string& piece : row.message)
            EXPECT_NE(text.find(piece), std::string::npos) << text;
        EXPECT_TRUE(open.Unchanged());
    }
}

TEST_F(MapFileTest, NamesUpToTwoHundredFiftyFiveBytesAreTaken) {
    AddFloorTile(MapVertex{0, 0, 0, 0});
    std::vector<uint8_t> bytes = SerializeMap();
    // This keeps only one floor's worth of bytes before the names, then appends a single 255-byte
    // name. That length is accepted, but no such texture exists, so TexId stays -1.
    bytes.resize(Layout{4, 1, 0, 0, 0}.Names());
    ByteWriter tail;
    std::string name(255, 'n');
    tail.I32(255), tail.Bytes(name.data(), 255);
    bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
    ASSERT_TRUE(
        LoadMapFromBytes(bytes.data(), bytes.size(), maps.File("long.map").c_str(), nullptr, nullptr));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.floors[0].TexId, -1);
}

TEST_F(MapFileTest, EntityNameWithoutTerminatorIsCutToNineteenCharacters) {
    doc.entities[doc.numEntities++] = Entity{0, "", 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> bytes = SerializeMap();
    // Offset 136 is the name field of entity 0: the record starts at 132 and its 4-byte id comes
    // first. All 20 bytes are filled with no NUL, and the loader keeps 19 of them.
    std::memset(bytes.data() + 132 + 4, 'x', 20);
    // A null path is accepted here.
    ASSERT_TRUE(LoadMapFromBytes(bytes.data(), bytes.size(), nullptr, nullptr, nullptr));
    EXPECT_EQ(std::string(doc.entities[0].name), std::string(19, 'x'));
}

TEST_F(MapFileTest, UnreadableFileIsRefusedSilently) {
    AddFloorTile(MapVertex{0, 0, 0, 0});
    Snapshot open;
    EXPECT_FALSE(LoadMap(maps.File("absent.map").c_str()));
    // A missing file and a folder are both refused without any host message.
    EXPECT_FALSE(LoadMap(maps.Path().c_str())); // a folder
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(open.Unchanged());
    EXPECT_EQ(TextureCount, 2);
}

TEST_F(MapFileTest, SaveReplacesTheFileWholeOrReportsWhyNot) {
    std::string path = maps.File("level.map");
    // A longer file already at the path shows that the save replaces it whole, leaving no trailing
    // bytes behind.
    ASSERT_TRUE(WriteBytes(path, std::vector<uint8_t>(1000, 0xEE)));
    BuildSampleMap();
    std::string error;
    ASSERT_TRUE(SaveMap(path.c_str(), &error)) << error;
    EXPECT_EQ(ReadBytes(path), SerializeMap());
    for (const auto& entry : std::filesystem::directory_iterator(maps.Path()))
        EXPECT_EQ(entry.path().filename(), "level.map"); // no temporary left behind

    // A missing parent folder must fail with an error that names the path. A folder at the target
    // must fail and stay a folder, and so must an empty path.
    EXPECT_FALSE(SaveMap(maps.File("absent/level.map").c_str(), &error));
    EXPECT_NE(error.find("absent/level.map"), std::string::npos) << error;
    std::filesystem::create_directory(maps.File("folder.map"));
    error.clear();
    EXPECT_FALSE(SaveMap(maps.File("folder.map").c_str(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(maps.File("folder.map")));
    EXPECT_FALSE(SaveMap("", &error));
    EXPECT_TRUE(host.messages.empty()); // the caller tells the user
}

// The name stored for each polygon of a saved map file, floors then walls.
std::vector<std::string> StoredNames(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    ByteReader in(bytes.data(), bytes.size());
    int32_t count = 0;
    // This walks the file by its own counts: vertex count at 80, then each table in turn. The 32
    // skipped after the walls are the misc, render mode, speed and yaw block.
    in.Seek(80), in.I32(count), in.Seek(in.Offset() + 8 * count);
    int32_t floors = 0, side = 0, walls = 0, entities = 0;
    in.I32(floors), in.Seek(in.Offset() + 96 * floors);
    in.I32(side), in.Seek(in.Offset() + 8 * side);
    in.I32(walls), in.Seek(in.Offset() + 96 * walls + 32);
    in.I32(entities), in.Seek(in.Offset() + 56 * entities);
    std::vector<std::string> names;
    // One name per floor, then one per wall. Entities store none.
    for (int i = 0; i < floors + walls; ++i) {
        int32_t n = 0;
        in.I32(n);
        std::string name(static_cast<size_t>(n), '\0');
        if (n > 0) in.Bytes(&name[0], name.size());
        names.push_back(name);
    }
    return names;
}

TEST_F(MapFileTest, AMissingTexturesNameIsKeptWrittenBackAndFoundAgain) {
    BuildSampleMap();  // floor 0 and every wall but wall 1 name stone.tim
    std::string path = Save();
    const std::vector<std::string> before = StoredNames(path);
    const MapPolygon wall1 = ActiveWalls()[1];
    ASSERT_EQ(before[0], "stone.tim");

    // The texture is moved out of both searched folders, so the load cannot find stone.tim.
    std::filesystem::rename(textures.File("stone.tim"), maps.File("elsewhere.tim"));
    ResetDocument();
    ASSERT_TRUE(LoadMap(path.c_str()));
    EXPECT_EQ(doc.floors[0].TexId, -1);
    EXPECT_EQ(doc.floors[0].textureState, TEXTURE_STATE_TEXTURED);
    ASSERT_NE(KeptTextureName(doc.floors[0]), nullptr);
    EXPECT_STREQ(KeptTextureName(doc.floors[0]), "stone.tim");
    // Polygons whose texture is missing keep their textured state and the stored name, but TexId
    // becomes -1. Many polygons sharing the name count as one kept entry.
    EXPECT_EQ(doc.numKeptNames, 1);  // one entry, however many polygons use it

    // Saved as it was loaded, and again after the walls were regenerated (the walls
    // take their kept names along as they take their textures).
    std::string saved = Save("saved.map");
    EXPECT_EQ(StoredNames(saved), before);
    RegenerateWalls();
    std::string regenerated = Save("regenerated.map");
    std::vector<std::string> names = StoredNames(regenerated);
    EXPECT_EQ(names, before);

    // A polygon textured anew takes the new name.
    doc.numSelected = 1;
    doc.selection[0] = SelectionEntry{SELECT_FLOOR, 0};
    // Assigning brick to the selected floor drops its kept name, so the next save stores brick.tim
    // for it.
    ASSERT_TRUE(AssignTexture(0, false));
    EXPECT_EQ(KeptTextureName(doc.floors[0]), nullptr);
    EXPECT_EQ(StoredNames(Save("retextured.map"))[0], "brick.tim");

    // With the texture back in its folder the next Open textures the polygons as before.
    std::filesystem::rename(maps.File("elsewhere.tim"), textures.File("stone.tim"));
    ResetDocument();
    ASSERT_TRUE(LoadMap(regenerated.c_str()));
    EXPECT_EQ(doc.floors[0].TexId, 1);
    EXPECT_EQ(doc.floors[0].textureState, TEXTURE_STATE_TEXTURED);
    EXPECT_EQ(doc.numKeptNames, 0);
    EXPECT_TRUE(FindMissingTextures().empty());
    bool textured = false;
    for (int w = 0; w < doc.numWalls; ++w)
        if (ActiveWalls()[w].textureState == TEXTURE_STATE_TEXTURED) {
            textured = true;
            EXPECT_EQ(ActiveWalls()[w].TexId, wall1.TexId);
        }
    EXPECT_TRUE(textured);
}

TEST_F(MapFileTest, MissingTexturesAreListedOnceWithTheFoldersSearched) {
    struct Row {
        int missing;       // textured floors, each naming its own missing texture
        const char* tail;  // how the list of names ends
    } rows[] = {{0, ""}, {1, "gone0.tim."}, {5, "gone4.tim."}, {8, "gone4.tim and 3 more."}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.missing);
        ResetDocument();
        host.Clear();
        TextureCount = 0;
        ScanTextureDirectory(TextureDirectory);
        // Floor 0 keeps brick.tim, which is found, so it must not appear in the report. Floors
        // 1..n each name their own missing gone<i>.tim.
        for (int i = 0; i < row.missing + 1; ++i) {
            AddFloorTile(MapVertex{static_cast<int16_t>(600 * i), 0, 0, 0});
            doc.floors[i].textureState = TEXTURE_STATE_TEXTURED;
            doc.floors[i].TexId = 0;
        }
        std::string path = Save();
        // Rename the slot's file name per floor by writing the names into the file.
        std::vector<uint8_t> bytes = ReadBytes(path);
        // Each tile has four vertices, so the Layout vertex count is four times the number of
        // floors.
        Layout layout{static_cast<size_t>(4 * (row.missing + 1)), static_cast<size_t>(row.missing + 1), 0, 0, 0};
        bytes.resize(layout.Names());
        ByteWriter tail;
        tail.I32(9), tail.Bytes("brick.tim", 9);
        for (int i = 0; i < row.missing; ++i) {
            std::string name = "gone" + std::to_string(i) + ".tim";
            tail.I32(static_cast<int32_t>(name.size())), tail.Bytes(name.data(), name.size());
        }
        bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
        ASSERT_TRUE(WriteBytes(path, bytes));
        ASSERT_TRUE(LoadMap(path.c_str()));
        ASSERT_TRUE(host.messages.empty());
        EXPECT_EQ(ReportMissingTextures(path.c_str()), row.missing > 0);
        EXPECT_EQ(FindMissingTextures().size(), static_cast<size_t>(row.missing));
        if (row.missing == 0) {
            EXPECT_TRUE(host.messages.empty());
            continue;
        }
        ASSERT_EQ(host.messages.size(), 1u);
        const std::string& text = host.messages[0].text;
        EXPECT_EQ(host.messages[0].caption, "Missing textures");
        EXPECT_NE(text.find("gone0.tim"), std::string::npos) << text;
        EXPECT_NE(text.find(row.tail), std::string::npos) << text;
        EXPECT_EQ(text.find("brick.tim"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("Folders searched: ") + TextureDirectory + " and " + maps.Path()),
                  std::string::npos)
            << text;
    }
}

TEST_F(MapFileTest, AFallBackFileIsReadOncePerNamePerLoad) {
    // Many polygons naming one unusable file beside the map: it is tried once.
    ASSERT_TRUE(WriteBytes(maps.File("junk.tim"), std::vector<uint8_t>(64, 0xEE)));
    for (int i = 0; i < 30; ++i) {
        AddFloorTile(MapVertex{static_cast<int16_t>(600 * i), 0, 0, 0});
        doc.floors[i].TexId = 0;
    }
    std::string path = Save();
    std::vector<uint8_t> bytes = ReadBytes(path);
    Layout layout{120, 30, 0, 0, 0};
    bytes.resize(layout.Names());
    ByteWriter tail;
    // Thirty floors all name the same 64-byte file of 0xEE, which does not load as a texture.
    // stderr must mention it once, and every polygon keeps the name with TexId -1.
    for (int i = 0; i < 30; ++i) tail.I32(8), tail.Bytes("junk.tim", 8);
    bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
    ASSERT_TRUE(WriteBytes(path, bytes));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(LoadMap(path.c_str()));
    std::string err = testing::internal::GetCapturedStderr();
    size_t reports = 0;
    for (size_t at = err.find("junk.tim"); at != std::string::npos; at = err.find("junk.tim", at + 1)) ++reports;
    EXPECT_EQ(reports, 1u) << err;
    EXPECT_EQ(doc.floors[29].TexId, -1);
    EXPECT_STREQ(KeptTextureName(doc.floors[29]), "junk.tim");
}

TEST_F(MapFileTest, SpecialFilesAreNeverWaitedOn) {
    // If a read blocks on a FIFO, SIGALRM ends the process after 30 seconds instead of leaving the
    // test hanging. The alarm is cancelled at the end.
    alarm(30);  // a read that blocks ends the test instead of hanging it
    BuildSampleMap();
    std::string path = Save();
    // Removing stone.tim from the folder makes the load look for it beside the map, where a FIFO
    // waits under that name.
    std::filesystem::remove(textures.File("stone.tim"));
    // A FIFO as the map, as a *.tim of the texture folder and beside the map under the
    // missing texture's name.
    ASSERT_EQ(mkfifo(maps.File("fifo.map").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(textures.File("aaa.tim").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(maps.File("stone.tim").c_str(), 0600), 0);
    EXPECT_FALSE(LoadMap(maps.File("fifo.map").c_str()));
    EXPECT_NE(InputFileProblem(maps.File("fifo.map")).find("not a regular file"), std::string::npos);
    EXPECT_EQ(InputFileProblem(path), "");
    ASSERT_TRUE(LoadMap(path.c_str()));
    // The FIFO in the texture folder and the FIFO under the missing name are both skipped, leaving
    // only brick. Floor 0 keeps "stone.tim" as its name.
    EXPECT_EQ(TextureCount, 1);  // brick; the FIFOs are skipped
    EXPECT_EQ(doc.floors[0].TexId, -1);
    EXPECT_STREQ(KeptTextureName(doc.floors[0]), "stone.tim");
    alarm(0);
}

TEST_F(MapFileTest, TexturesInUseNameTheFileFoundBesideTheMap) {
    BuildSampleMap();
    std::string path = Save();
    ASSERT_TRUE(WriteBytes(maps.File("stone.tim"), SmallTim(8, 8)));
    std::filesystem::remove(textures.File("stone.tim"));
    ASSERT_TRUE(LoadMap(path.c_str()));
    std::string list = TexturesInUseText();
    // Each entry has the form "FILE <full path> <upper-case name without extension>" and ends with
    // CRLF. Stone must show the path beside the map, and brick the path in the texture folder.
    EXPECT_NE(list.find("FILE " + maps.File("stone.tim") + " STONE\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find("FILE " + std::string(TextureDirectory) + "/brick.tim BRICK\r\n"), std::string::npos)
        << list;
}

} // namespace
