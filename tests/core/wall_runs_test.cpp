// wall_runs_test.cpp — wall stacks picked at a ground point and their facing side.
#include <gtest/gtest.h>

#include <vector>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/wall_runs.h"
#include "document/walls.h"

namespace {

// Two tiles: the one at z 0..600 raised by `rise`, the one beyond it at 0; the walls
// stand on the edge z = 600 and face +z (the lower tile).
void BuildStep(int rise) {
    ResetDocument();
    AddFloorTile(MapVertex{0, int16_t(-rise), 0, 0});
    AddFloorTile(MapVertex{0, 0, TILESIZE, 0});
    RegenerateWalls();
}

std::vector<int32_t> SelectedWalls() {
    std::vector<int32_t> out;
    for (int i = 0; i < doc.numSelected; ++i)
        if (doc.selection[i].kind == SELECT_WALL) out.push_back(doc.selection[i].index);
    return out;
}

TEST(WallRunsTest, WallEdgesFaceTheLowerTile) {
    BuildStep(384);
    ASSERT_EQ(doc.numWalls, 3);
    for (int w = 0; w < doc.numWalls; ++w) {
        const WallEdge e = WallEdgeOf(w);
        ASSERT_TRUE(e.valid);
        EXPECT_TRUE(e.facing);
        // Facing +z on the left: from x 0 to x 600.
        EXPECT_EQ(e.ax, 0);
        EXPECT_EQ(e.bx, TILESIZE);
        EXPECT_EQ(e.az, TILESIZE);
        EXPECT_EQ(e.bz, TILESIZE);
        EXPECT_EQ(e.bottom - e.top, WALL_SLICE);
    }
    EXPECT_FALSE(WallEdgeOf(-1).valid);
    EXPECT_FALSE(WallEdgeOf(doc.numWalls).valid);
}

TEST(WallRunsTest, AClickNearAnEdgeTakesItsWholeStack) {
    struct Case {
        const char* name;
        double x, z;
        bool toggle;
        std::vector<int32_t> before; // walls selected before the click
        bool found;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {"on the facing side", 300, 610, false, {}, true, {0, 1, 2}},
        {"on the back side, the only stack there is", 300, 590, false, {}, true, {0, 1, 2}},
        {"at the end of the edge", 600, 600, false, {}, true, {0, 1, 2}},
        {"too far from the edge", 300, 700, false, {0}, false, {0}},
        {"a plain click replaces the selection", 300, 605, false, {1}, true, {0, 1, 2}},
        {"Ctrl adds what is missing", 300, 605, true, {1}, true, {1, 0, 2}},
        {"Ctrl on a whole stack takes it out", 300, 605, true, {0, 1, 2}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildStep(384);
        doc.numSelected = 0;
        for (int32_t w : c.before)
            doc.selection[doc.numSelected++] = SelectionEntry{SELECT_WALL, w};
        EXPECT_EQ(SelectWallStackAt(c.x, c.z, 40, c.toggle), c.found);
        EXPECT_EQ(SelectedWalls(), c.after);
    }
}

TEST(WallRunsTest, NoWallsNoStack) {
    ResetDocument();
    AddFloorTile(MapVertex{0, 0, 0, 0});
    RegenerateWalls();
    int32_t walls[MAX_WALLS];
    EXPECT_EQ(SelectableWallStackAt(300, 600, 40, walls), 0);
    EXPECT_EQ(SelectWallRun(), 0);
}

} // namespace
