// entity_move_test.cpp — finding an entity's marker on the plan and moving it.
#include <gtest/gtest.h>

#include <cstring>

#include "document/entity_move.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"

namespace {

// Sets up one tile at the origin with its walls, plus two entities: "start" at (100, 100) unlit
// and "lamp" at (200, 100) lit. The undo history is cleared so the steps counted are only the
// test's own.
class EntityMoveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetDocument();
        AddFloorTile({0, 0, 0, 0});
        RegenerateWalls();
        for (int i = 0; i < 2; ++i) {
            Entity& e = doc.entities[i];
            std::memset(&e, 0, sizeof e);
            std::strcpy(e.name, i ? "lamp" : "start");
            e.id = i, e.x = 100.0f + 100 * i, e.y = -50, e.z = 100;
            e.lightEnabled = i, e.red = e.green = e.blue = 1, e.intensity = 1;
        }
        doc.numEntities = 2;
        undoHistory.Reset();
    }
    ScopedRecordingHost host;
};

TEST_F(EntityMoveTest, TheMarkerOnTopIsFound) {
    // Each marker reaches 150 either way of its entity on both axes. So (-50, 250) is the first
    // marker's corner, while x -51 and z 251 (151 past z 100) fall just outside.
    EXPECT_EQ(EntityAtGround(150, 100), 1); // both markers hold it: the later is drawn on top
    EXPECT_EQ(EntityAtGround(-50, 250), 0); // the corner of the first marker
    EXPECT_EQ(EntityAtGround(-51, 100), -1);
    EXPECT_EQ(EntityAtGround(200, 251), -1);
}

// A move changes only x and z and keeps y at -50. It relights the vertex colours and records one
// undo step named "Move Entity". Undoing that step restores the map bytes exactly.
TEST_F(EntityMoveTest, AMoveKeepsTheHeightRelightsAndIsOneStep) {
    const std::vector<uint8_t> before = MapBytes();
    const float lit = doc.vertexColours[0].r;
    ASSERT_TRUE(EditMoveEntity(1, 10, 20, false));
    EXPECT_STREQ(undoHistory.UndoName(), "Move Entity");
    EXPECT_EQ(doc.entities[1].x, 10.0f);
    EXPECT_EQ(doc.entities[1].z, 20.0f);
    EXPECT_EQ(doc.entities[1].y, -50.0f);
    EXPECT_NE(doc.vertexColours[0].r, lit);     // the corner at (0, 0) is nearer the lamp now
    // Moving to the same place, or moving an entity index past the count, returns false and adds
    // no step.
    EXPECT_FALSE(EditMoveEntity(1, 10, 20, false)); // no move, no step
    EXPECT_FALSE(EditMoveEntity(2, 0, 0, false));
    EXPECT_EQ(undoHistory.StepCount(), 1);
    ASSERT_TRUE(undoHistory.Undo());
    EXPECT_TRUE(MapBytes() == before);
}

// Between BeginEdit and EndEdit, each move returns false because it joins the open step, and
// EndEdit reports the one step. Snapping goes to the centre of the 600-wide tile holding the
// point.
TEST_F(EntityMoveTest, SnappingGoesToTheTileCentreAndADragIsOneStep) {
    BeginEdit("Move Entity");
    EXPECT_FALSE(EditMoveEntity(0, 599, 1, true));  // joins the drag's step
    EXPECT_FALSE(EditMoveEntity(0, -1, -601, true));
    EXPECT_TRUE(EndEdit());
    // The last move wins. x -1 lies in the tile from -600 to 0, whose centre is -300; z -601 lies
    // in the tile from -1200 to -600, whose centre is -900.
    EXPECT_EQ(doc.entities[0].x, -300.0f);
    EXPECT_EQ(doc.entities[0].z, -900.0f);
    EXPECT_EQ(undoHistory.StepCount(), 1);
    EXPECT_EQ(TileCentre(0), 300);
    EXPECT_EQ(TileCentre(1200), 1500);
}

} // namespace
