// texture_replace_test.cpp — Replace Texture Everywhere: which texture, which polygons,
// one undo step.
#include <gtest/gtest.h>

#include <cstring>

#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "document/texture_names.h"
#include "document/texture_replace.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"

namespace {

class TextureReplaceTest : public ::testing::Test {
  protected:
    // Sets up three named slots and four tiles along x, the last at height -128, so
    // RegenerateWalls builds walls at the step. Floors 0 and 2 and wall 0 use a.tim, floor 1 uses
    // b.tim with uv[0] set to (0.5, 0.5), and floor 3 is untextured but still names slot 0. The
    // history is reset so the setup records no step.
    void SetUp() override {
        ResetDocument();
        TextureCount = 3;
        const char* names[] = {"a.tim", "b.tim", "c.tim"};
        for (int s = 0; s < 3; ++s)
            std::strcpy(Textures[s].FileName, names[s]);
        for (int x = 0; x < 4; ++x)
            AddFloorTile({static_cast<int16_t>(x * TILESIZE), static_cast<int16_t>(x == 3 ? -128 : 0), 0, 0});
        RegenerateWalls();
        auto texture = [](MapPolygon& p, int slot) {
            p.textureState = TEXTURE_STATE_TEXTURED, p.TexId = slot;
        };
        texture(doc.floors[0], 0), texture(doc.floors[1], 1), texture(doc.floors[2], 0);
        doc.floors[3].TexId = 0; // untextured, naming a.tim
        texture(ActiveWalls()[0], 0);
        doc.floors[1].uv[0] = {0.5, 0.5};
        RefreshEdgeFlags(); // as the top view leaves them
        undoHistory.Reset();
    }
    void TearDown() override { TextureCount = 0; }
    ScopedRecordingHost host;
};

// Selection order counts: floors 3, 1, 0 give b.tim because floor 3 is untextured and floor 1 is
// the first textured one. With only floor 3 selected, the current slot 2 decides; -1, and slot 3,
// which is not below TextureCount, give an empty name.
TEST_F(TextureReplaceTest, TheTextureToReplaceComesFromTheSelectionOrTheCurrentOne) {
    SelectPolygons({3, 1, 0}, {});
    EXPECT_EQ(TextureToReplace(2), "b.tim"); // the first textured one
    SelectPolygons({3}, {});
    EXPECT_EQ(TextureToReplace(2), "c.tim");
    EXPECT_EQ(TextureToReplace(-1), "");
    EXPECT_EQ(TextureToReplace(3), ""); // no filled slot
}

TEST_F(TextureReplaceTest, EveryTexturedPolygonOfTheNameChangesInOneStep) {
    const std::vector<uint8_t> before = MapBytes();
    int replaced = 0;
    // Only textured polygons naming a.tim change to slot 2, all in one "Replace Texture" step that
    // undo reverts byte for byte.
    EXPECT_TRUE(EditReplaceTexture("a.tim", 2, &replaced));
    EXPECT_EQ(replaced, 3); // floors 0, 2 and the wall
    EXPECT_STREQ(undoHistory.UndoName(), "Replace Texture");
    EXPECT_EQ(undoHistory.StepCount(), 1);
    EXPECT_EQ(doc.floors[0].TexId, 2);
    EXPECT_EQ(doc.floors[2].TexId, 2);
    EXPECT_EQ(ActiveWalls()[0].TexId, 2);
    EXPECT_EQ(doc.floors[3].TexId, 0); // untextured stays
    EXPECT_EQ(doc.floors[1].TexId, 1);
    ASSERT_TRUE(undoHistory.Undo());
    EXPECT_TRUE(MapBytes() == before);

    // A missing texture is replaced by its kept name; the texture coordinates stay.
    doc.floors[1].TexId = -1;
    // A polygon with TexId -1 is matched by its kept name. The replace sets its TexId, clears
    // keptName to 0 and leaves its coordinates alone.
    doc.floors[1].keptName = KeepTextureName("gone.tim");
    EXPECT_TRUE(EditReplaceTexture("gone.tim", 0, &replaced));
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(doc.floors[1].TexId, 0);
    EXPECT_EQ(doc.floors[1].keptName, 0);
    EXPECT_EQ(doc.floors[1].uv[0].u, 0.5);
}

TEST_F(TextureReplaceTest, NothingToDoRecordsNoStep) {
    int replaced = -1;
    // A failure still writes 0 through replaced, which started at -1. An empty name and a name no
    // polygon uses also fail, the count pointer may be left out, and no step is recorded.
    EXPECT_FALSE(EditReplaceTexture("a.tim", 3, &replaced)); // no such slot
    EXPECT_EQ(replaced, 0);
    EXPECT_FALSE(EditReplaceTexture("", 1));
    EXPECT_FALSE(EditReplaceTexture("x.tim", 1, &replaced)); // nothing uses it
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(undoHistory.StepCount(), 0);
}

} // namespace
