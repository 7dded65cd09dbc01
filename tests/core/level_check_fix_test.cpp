// level_check_fix_test.cpp — the level check's quick fixes on small maps, one per kind:
// the finding gone, nothing else of the map changed, one undo bringing it back; a fix of
// a stale finding refused; fixing all of 500 duplicate tiles as one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/lighting.h"
#include "document/map_document.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "export/level_check.h"
#include "export/level_check_fix.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"

namespace {

class LevelCheckFixTest : public ::testing::Test {
  protected:
    ScopedRecordingHost host;

    void SetUp() override {
        ResetDocument();
        // One 16-bit texture right of the display area.
        TextureCount = 1;
        TextureSlot& s = Textures[0];
        s.TimFlags = TIM_MODE_16BIT;
        s.p = {640, 0, 16, 16};
        s.ClutRect = {0, 0, 0, 0};
        std::snprintf(s.FileName, sizeof s.FileName, "stone.tim");
        s.TexId = 0;
    }
    void TearDown() override { TextureCount = 0; }

    // A row of `n` textured tiles at height 0 along x, its walls textured, ready to edit.
    static void TexturedRow(int n) {
        for (int x = 0; x < n; ++x) {
            const int f = AddFloorTile({static_cast<int16_t>(x * TILESIZE), 0, 0, 0});
            doc.floors[f].textureState = TEXTURE_STATE_TEXTURED, doc.floors[f].TexId = 0;
        }
        Settle();
    }
    static void Settle() {
        RegenerateWalls();
        for (int w = 0; w < doc.numWalls; ++w)
            ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED, ActiveWalls()[w].TexId = 0;
        RefreshEdgeFlags();
        undoHistory.Reset();
    }
    static std::vector<LevelCheckFinding> OfKind(LevelCheckKind kind) {
        std::vector<LevelCheckFinding> out;
        for (const LevelCheckFinding& f : CheckLevel())
            if (f.kind == kind) out.push_back(f);
        return out;
    }
    static Entity& AddEntity(float x, float z, bool light, float intensity = 1) {
        Entity& e = doc.entities[doc.numEntities];
        e = Entity{};
        e.id = doc.numEntities++;
        std::snprintf(e.name, sizeof e.name, "e%d", e.id);
        e.x = x, e.z = z, e.y = 0;
        e.lightEnabled = light ? 1 : 0;
        e.red = e.green = e.blue = 1;
        e.intensity = intensity;
        return e;
    }
};

// Each fixable kind: the fixture with the finding, the fix, and what must hold after.
TEST_F(LevelCheckFixTest, EachFixRemovesItsFindingAndOneUndoBringsItBack) {
    struct Case {
        const char* name;
        LevelCheckKind kind;
        void (*make)();
        LevelCheckFixChoice choice;
        const char* step;
    } cases[] = {
        {"untextured",
         CHECK_UNTEXTURED,
         [] {
             TexturedRow(3);
             doc.floors[1].textureState = TEXTURE_STATE_UNTEXTURED;
             undoHistory.Reset(); // the map as a command finds it
         },
         {0, false},
         "Fix: Texture Untextured Polygons"},
        {"duplicate",
         CHECK_DUPLICATE_TILE,
         [] {
             TexturedRow(2);
             // A second tile on the first one's corners, as a damaged map may hold.
             const int copy = doc.numFloors++;
             doc.floors[copy] = doc.floors[0];
             Settle();
         },
         {},
         "Fix: Delete Duplicate Tiles"},
        {"off floors",
         CHECK_ENTITY_OFF_FLOORS,
         [] {
             TexturedRow(2);
             AddEntity(5000, 5000, false);
             undoHistory.Reset();
         },
         {},
         "Fix: Move Entity onto a Floor"},
        {"light reach",
         CHECK_LIGHT_REACHES_NOTHING,
         [] {
             TexturedRow(2);
             AddEntity(300, 3000, true, 0.5f);
             ComputeVertexLighting();
             undoHistory.Reset();
         },
         {-1, false},
         "Fix: Widen Light's Reach"},
        {"light deleted",
         CHECK_LIGHT_REACHES_NOTHING,
         [] {
             TexturedRow(2);
             AddEntity(300, 3000, true, 0.5f);
             ComputeVertexLighting();
             undoHistory.Reset();
         },
         {-1, true},
         "Fix: Delete Light"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.make();
        const std::vector<LevelCheckFinding> found = OfKind(c.kind);
        ASSERT_EQ(found.size(), 1u);
        const std::vector<uint8_t> before = MapBytes();
        std::string refusal;
        ASSERT_TRUE(FixLevelCheckFindings(found, c.choice, LevelCheckStamp(), &refusal)) << refusal;
        EXPECT_STREQ(undoHistory.UndoName(), c.step);
        EXPECT_TRUE(OfKind(c.kind).empty());
        ASSERT_TRUE(undoHistory.Undo());
        EXPECT_EQ(MapBytes(), before);
        EXPECT_EQ(OfKind(c.kind).size(), 1u);
    }
}

// The fixes change only what they mend: the entity moved onto the nearest floor's
// centre keeps its height; the widened light reaches its nearest corner and no further
// change is made to the map.
TEST_F(LevelCheckFixTest, FixesChangeOnlyWhatTheyMend) {
    TexturedRow(2);
    Entity& e = AddEntity(5000, 100, false);
    e.y = -70;
    ASSERT_TRUE(FixLevelCheckFindings(OfKind(CHECK_ENTITY_OFF_FLOORS), {}, LevelCheckStamp(), nullptr));
    EXPECT_FLOAT_EQ(doc.entities[0].x, 900);
    EXPECT_FLOAT_EQ(doc.entities[0].z, 300);
    EXPECT_FLOAT_EQ(doc.entities[0].y, -70);

    const std::vector<uint8_t> floorsBefore(reinterpret_cast<uint8_t*>(doc.floors),
                                            reinterpret_cast<uint8_t*>(doc.floors + doc.numFloors));
    AddEntity(300, 3000, true, 0.5f);
    ComputeVertexLighting();
    ASSERT_TRUE(FixLevelCheckFindings(OfKind(CHECK_LIGHT_REACHES_NOTHING), {}, LevelCheckStamp(), nullptr));
    EXPECT_TRUE(LightsReachingNoVertex().empty());
    EXPECT_LT(doc.entities[1].intensity * 600, 3000 * 1.02);
    const std::vector<uint8_t> floorsAfter(reinterpret_cast<uint8_t*>(doc.floors),
                                           reinterpret_cast<uint8_t*>(doc.floors + doc.numFloors));
    EXPECT_EQ(floorsAfter, floorsBefore);
}

// A finding the map has moved on from is refused with a message and changes nothing; so
// is a fix that needs a texture without one, and a kind without a fix.
TEST_F(LevelCheckFixTest, StaleFindingsAndMissingChoicesAreRefused) {
    TexturedRow(3);
    doc.floors[1].textureState = TEXTURE_STATE_UNTEXTURED;
    const std::vector<LevelCheckFinding> found = OfKind(CHECK_UNTEXTURED);
    const uint64_t stamp = LevelCheckStamp();
    doc.vertices[0].y = -64; // an edit after the check
    const std::vector<uint8_t> before = MapBytes();
    std::string refusal;
    EXPECT_FALSE(FixLevelCheckFindings(found, {0, false}, stamp, &refusal));
    EXPECT_NE(refusal.find("changed since the check"), std::string::npos) << refusal;
    EXPECT_EQ(MapBytes(), before);
    EXPECT_FALSE(undoHistory.CanUndo());

    refusal.clear();
    EXPECT_FALSE(FixLevelCheckFindings(found, {-1, false}, LevelCheckStamp(), &refusal));
    EXPECT_NE(refusal.find("Choose a texture"), std::string::npos) << refusal;
    LevelCheckFinding overlap = found[0];
    overlap.kind = CHECK_IMAGE_OVERLAP;
    EXPECT_FALSE(FixLevelCheckFindings({overlap}, {}, LevelCheckStamp(), &refusal));
    EXPECT_EQ(MapBytes(), before);
}

// Fixing all of 500 duplicate tiles is one step that leaves one tile on each place.
TEST_F(LevelCheckFixTest, FixAllOf500DuplicatesIsOneStep) {
    for (int i = 0; i < 500; ++i) {
        const int f = AddFloorTile(
            {static_cast<int16_t>((i % 25) * TILESIZE), 0, static_cast<int16_t>((i / 25) * TILESIZE), 0});
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED, doc.floors[f].TexId = 0;
        const int copy = doc.numFloors++;
        doc.floors[copy] = doc.floors[f];
    }
    Settle();
    const std::vector<LevelCheckFinding> found = OfKind(CHECK_DUPLICATE_TILE);
    ASSERT_EQ(found.size(), 500u);
    const std::vector<uint8_t> before = MapBytes();
    ASSERT_TRUE(FixLevelCheckFindings(found, {}, LevelCheckStamp(), nullptr));
    EXPECT_EQ(doc.numFloors, 500);
    EXPECT_TRUE(OfKind(CHECK_DUPLICATE_TILE).empty());
    ASSERT_TRUE(undoHistory.Undo());
    EXPECT_FALSE(undoHistory.CanUndo());
    EXPECT_EQ(MapBytes(), before);
}

} // namespace
