// raise_selection_test.cpp — Raise Selection and Lower Selection: the corners moved,
// walls generated again, one undo step for quick presses, the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"

namespace {

double fakeNow = 0;
double FakeClock() {
    return fakeNow;
}

class RaiseSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetDocument();
        for (int x = 0; x < 3; ++x)
            for (int z = 0; z < 3; ++z)
                AddFloorTile({static_cast<int16_t>(x * TILESIZE), 0, static_cast<int16_t>(z * TILESIZE), 0});
        RegenerateWalls();
        RefreshEdgeFlags();
        undoHistory.Reset();
        undoHistory.SetClock(FakeClock);
        fakeNow = 50;
    }
    void TearDown() override { undoHistory.SetClock(nullptr); }

    static void Select(std::initializer_list<int> floors) {
        doc.numSelected = 0;
        for (int f : floors)
            AddToSelection(SELECT_FLOOR, f);
    }
    static std::vector<int> CornerHeights(int floor) {
        std::vector<int> out;
        for (int k = 0; k < 4; ++k)
            out.push_back(doc.vertices[doc.floors[floor].vertexIndex[k]].y);
        return out;
    }
    ScopedRecordingHost host;
};

// Raise moves every corner of the selected floors up (negative y) by one step and
// only theirs; the middle tile raised stands on walls all round.
TEST_F(RaiseSelectionTest, RaiseMovesTheSelectedCornersUpAndBuildsWalls) {
    Select({4});
    const int wallsBefore = doc.numWalls;
    ASSERT_TRUE(EditRaiseSelection());
    EXPECT_EQ(CornerHeights(4), std::vector<int>(4, -HEIGHT_STEP));
    for (int f : {0, 1, 3, 5, 8})
        EXPECT_EQ(CornerHeights(f), std::vector<int>(4, 0)) << "floor " << f;
    EXPECT_GT(doc.numWalls, wallsBefore);
    EXPECT_STREQ(undoHistory.UndoName(), "Raise Selection");
    ASSERT_TRUE(EditLowerSelection());
    EXPECT_EQ(CornerHeights(4), std::vector<int>(4, 0));
}

// Raise then Lower gives the map's bytes back, whether the presses join or not; quick
// presses join one step named after the first, slow ones stay apart.
TEST_F(RaiseSelectionTest, RaiseThenLowerGivesTheSameBytesAndQuickPressesJoin) {
    struct Case {
        const char* name;
        double gap;
        int stepsAfterRaises;
    };
    for (const Case& c : {Case{"quick", 0.2, 1}, Case{"slow", 1.5, 3}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        Select({0, 1, 4});
        const std::vector<uint8_t> before = MapBytes();
        for (int i = 0; i < 3; ++i) {
            fakeNow += c.gap;
            ASSERT_TRUE(EditRaiseSelection());
        }
        EXPECT_EQ(undoHistory.StepCount(), c.stepsAfterRaises);
        EXPECT_STREQ(undoHistory.UndoName(), "Raise Selection");
        for (int i = 0; i < 3; ++i) {
            fakeNow += c.gap;
            ASSERT_TRUE(EditLowerSelection());
        }
        EXPECT_TRUE(MapBytes() == before);
        while (undoHistory.Undo()) {
        }
        EXPECT_TRUE(MapBytes() == before);
    }
}

// Presses on another selection are a step of their own.
TEST_F(RaiseSelectionTest, AnotherSelectionIsAnotherStep) {
    Select({0});
    EditRaiseSelection();
    fakeNow += 0.1;
    Select({8});
    EditRaiseSelection();
    EXPECT_EQ(undoHistory.StepCount(), 2);
}

// Nothing to move, or a corner that would leave the 16-bit range: nothing changes,
// no step; the range refusal beeps.
TEST_F(RaiseSelectionTest, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        void (*prepare)();
        bool (*press)();
        bool beeps;
    };
    const Case cases[] = {
        {"nothing selected", [] { doc.numSelected = 0; }, EditRaiseSelection, false},
        {"only a wall selected", [] { doc.numSelected = 0, AddToSelection(SELECT_WALL, 0); }, EditLowerSelection,
         false},
        {"raise past the top",
         [] {
             Select({2, 4});
             doc.vertices[doc.floors[2].vertexIndex[1]].y = INT16_MIN + 10;
         },
         EditRaiseSelection, true},
        {"lower past the bottom",
         [] {
             Select({4});
             doc.vertices[doc.floors[4].vertexIndex[3]].y = INT16_MAX - 63;
         },
         EditLowerSelection, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.prepare();
        undoHistory.Reset();
        host.Clear();
        const std::vector<uint8_t> before = MapBytes();
        EXPECT_FALSE(c.press());
        EXPECT_TRUE(MapBytes() == before);
        EXPECT_EQ(undoHistory.StepCount(), 0);
        EXPECT_EQ(host.beeps.size(), c.beeps ? 1u : 0u);
    }
}

} // namespace
