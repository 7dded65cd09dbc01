// map_textures_test.cpp — rebuilding the texture library under the open map: the new
// folder's textures replace the old ones and every polygon keeps its texture's name,
// found in the new folder, else beside the map file, else counted as missing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_textures.h"
#include "document/texture_names.h"
#include "document/walls.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

// A 16-bit direct-colour TIM of side x side pixels.
std::vector<uint8_t> SmallTim(int16_t side = 2) {
    ByteWriter out;
    out.U32(0x10), out.U32(TIM_MODE_16BIT), out.U32(12 + side * side * 2);
    out.I16(0), out.I16(0), out.I16(side), out.I16(side);
    out.Zeros(static_cast<size_t>(side * side * 2));
    return std::move(out.bytes);
}

class MapTexturesTest : public ::testing::Test {
  protected:
    TempDir oldFolder, newFolder, mapFolder;
    ScopedRecordingHost host;

    void SetUp() override {
        ResetDocument();
        TextureCount = 0;
        for (const char* name : {"brick.tim", "grass.tim", "stone.tim"})
            ASSERT_TRUE(WriteBytes(oldFolder.File(name), SmallTim()));
        UseFolder(oldFolder);
        ASSERT_EQ(TextureCount, 3); // brick 0, grass 1, stone 2
        // Two tiles at different heights and their walls.
        AddFloorTile(MapVertex{0, 0, 0, 0});
        AddFloorTile(MapVertex{600, -256, 0, 0});
        RegenerateWalls();
        ASSERT_GT(doc.numWalls, 0);
        Texture(doc.floors[0], 2);
        Texture(doc.floors[1], 1);
        for (int w = 0; w < doc.numWalls; ++w)
            Texture(ActiveWalls()[w], 0);
    }
    void TearDown() override {
        ResetDocument();
        TextureCount = 0;
    }

    static void UseFolder(const TempDir& folder) {
        ASSERT_TRUE(SetTextureDirectory(folder.Path().c_str()));
        TextureCount = 0;
        ScanTextureDirectory(TextureDirectory);
    }
    static void Texture(MapPolygon& polygon, int slot) {
        polygon.textureState = TEXTURE_STATE_TEXTURED;
        polygon.TexId = slot;
    }
    static std::vector<std::string> PolygonNames() {
        std::vector<std::string> names;
        for (int f = 0; f < doc.numFloors; ++f)
            names.push_back(PolygonTextureName(doc.floors[f]));
        for (int w = 0; w < doc.numWalls; ++w)
            names.push_back(PolygonTextureName(ActiveWalls()[w]));
        return names;
    }
};

TEST_F(MapTexturesTest, NewFolderReplacesTheLibraryAndEveryPolygonKeepsItsTextureName) {
    // The new folder sorts differently and holds textures the old one did not.
    for (const char* name : {"aaa.tim", "stone.tim", "brick.tim", "grass.tim", "water.tim"})
        ASSERT_TRUE(WriteBytes(newFolder.File(name), SmallTim(4)));
    const std::vector<std::string> names = PolygonNames();
    auto before = std::make_unique<MapDocument>();
    std::memcpy(before.get(), &doc, sizeof doc);

    ASSERT_TRUE(SetTextureDirectory(newFolder.Path().c_str()));
    EXPECT_EQ(RelinkMapTextures(nullptr), 0);

    EXPECT_EQ(TextureCount, 5);
    for (int i = 0; i < TextureCount; ++i)
        EXPECT_EQ(Textures[i].p.w, 4) << "slot " << i << " still holds the old folder's image";
    EXPECT_EQ(doc.floors[0].TexId, 3); // stone
    EXPECT_EQ(doc.floors[1].TexId, 2); // grass
    EXPECT_EQ(ActiveWalls()[0].TexId, 1); // brick
    EXPECT_EQ(PolygonNames(), names);
    // Only the slot indices changed.
    for (int f = 0; f < doc.numFloors; ++f)
        before->floors[f].TexId = doc.floors[f].TexId;
    for (int w = 0; w < doc.numWalls; ++w)
        before->wallBanks[doc.activeWallBank].walls[w].TexId = ActiveWalls()[w].TexId;
    EXPECT_EQ(std::memcmp(before.get(), &doc, sizeof doc), 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MapTexturesTest, NamesTheFolderLacksAreLookedForBesideTheMapElseCountedMissing) {
    ASSERT_TRUE(WriteBytes(newFolder.File("brick.tim"), SmallTim()));
    ASSERT_TRUE(WriteBytes(mapFolder.File("grass.tim"), SmallTim(8)));
    doc.floors[1].textureState = TEXTURE_STATE_UNTEXTURED; // its name still goes along
    struct Row {
        const char* what;
        bool withMap;
        int missing;         // textured polygons whose texture was found nowhere
        int32_t grassFloor;  // untextured floor naming grass.tim
        int32_t stoneFloor;  // textured floor naming stone.tim
    } rows[] = {
        {"no map file", false, 1, -1, -1},
        {"grass beside the map", true, 1, 1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UseFolder(oldFolder);
        Texture(doc.floors[0], 2);
        doc.floors[1].TexId = 1;
        for (int w = 0; w < doc.numWalls; ++w)
            ActiveWalls()[w].TexId = 0;

        ASSERT_TRUE(SetTextureDirectory(newFolder.Path().c_str()));
        std::string mapPath = mapFolder.File("level.map");
        EXPECT_EQ(RelinkMapTextures(row.withMap ? mapPath.c_str() : nullptr), row.missing);
        EXPECT_EQ(doc.floors[0].TexId, row.stoneFloor);
        EXPECT_EQ(doc.floors[1].TexId, row.grassFloor);
        for (int w = 0; w < doc.numWalls; ++w)
            EXPECT_EQ(ActiveWalls()[w].TexId, 0); // brick, the new folder's only texture
        EXPECT_EQ(TextureCount, row.grassFloor == -1 ? 1 : 2);
        if (row.grassFloor != -1) {
            EXPECT_EQ(Textures[row.grassFloor].p.w, 8);
        }
    }
}

TEST_F(MapTexturesTest, MissingOrEmptyFolderEmptiesTheLibrary) {
    ASSERT_TRUE(SetTextureDirectory(newFolder.File("no-such-folder").c_str()));
    EXPECT_EQ(RelinkMapTextures(nullptr), doc.numFloors + doc.numWalls);
    EXPECT_EQ(TextureCount, 0);
    for (int f = 0; f < doc.numFloors; ++f)
        EXPECT_EQ(doc.floors[f].TexId, -1);
    EXPECT_EQ(doc.floors[0].textureState, TEXTURE_STATE_TEXTURED); // still textured, as a load leaves it
}

} // namespace
