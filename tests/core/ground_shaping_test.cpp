// ground_shaping_test.cpp — ramps, stairs, typed corner heights and smoothing: the
// corners each gives, the walls inside and beside them, unselected tiles left alone,
// the refusals, and undo giving the same bytes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/ground_edits.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"

namespace {

class GroundShapingTest : public ::testing::Test {
  protected:
    ScopedRecordingHost host;

    // A block of tiles `w` wide in x and `d` deep in z at height 0, with its corner at
    // the origin; returns the floor index of each cell (x, z).
    std::map<std::pair<int, int>, int> cells;
    void Block(int w, int d, int x0 = 0, int z0 = 0) {
        for (int x = x0; x < x0 + w; ++x)
            for (int z = z0; z < z0 + d; ++z)
                cells[{x, z}] = AddFloorTile(
                    {static_cast<int16_t>(x * TILESIZE), 0, static_cast<int16_t>(z * TILESIZE), 0});
        RegenerateWalls();
        RefreshEdgeFlags(); // as the editor leaves them before a command
    }
    void SetUp() override {
        ResetDocument();
        undoHistory.Reset();
    }
    void SelectCells(int x0, int z0, int w, int d) {
        doc.numSelected = 0;
        for (int x = x0; x < x0 + w; ++x)
            for (int z = z0; z < z0 + d; ++z)
                AddToSelection(SELECT_FLOOR, cells.at({x, z}));
    }
    // The heights of every corner record at the ground place (x, z), in world units.
    static std::vector<int> HeightsAt(int x, int z) {
        std::vector<int> out;
        for (int f = 0; f < doc.numFloors; ++f)
            for (int k = 0; k < doc.floors[f].vertexCount; ++k) {
                const MapVertex& c = doc.vertices[doc.floors[f].vertexIndex[k]];
                if (c.x == x && c.z == z) out.push_back(c.y);
            }
        return out;
    }
    // The one height at (x, z); fails when the corners there differ.
    static int HeightAt(int x, int z) {
        const std::vector<int> h = HeightsAt(x, z);
        EXPECT_FALSE(h.empty()) << x << "," << z;
        for (int v : h)
            EXPECT_EQ(v, h[0]) << "corners at " << x << "," << z << " differ";
        return h.empty() ? 0 : h[0];
    }
    // Walls whose every corner lies on the line z = at (alongX) or x = at, between from
    // and to along it.
    static int WallsOnLine(bool alongX, int at, int from, int to) {
        int n = 0;
        const SideVertex* sv = doc.wallBanks[doc.activeWallBank].sideVertices;
        for (int w = 0; w < doc.numWalls; ++w) {
            const MapPolygon& wall = ActiveWalls()[w];
            bool on = true;
            for (int k = 0; k < wall.vertexCount; ++k) {
                const SideVertex& c = sv[wall.vertexIndex[k]];
                const int fixed = alongX ? c.z : c.x, along = alongX ? c.x : c.z;
                on = on && fixed == at && along >= from && along <= to;
            }
            if (on) ++n;
        }
        return n;
    }
};

// A 1 x 4 strip ramped from 0 to -256 along +x: corners 0, -64, -128, -192, -256 shared
// by neighbours, no wall across the strip, walls along its sides where it leaves the
// ground at 0 beside it.
TEST_F(GroundShapingTest, RampAlongAStripSharesItsCornersAndHasNoWallInside) {
    Block(4, 3); // the strip is row z = 1, with ground at 0 on both sides
    SelectCells(0, 1, 4, 1);
    ASSERT_TRUE(EditRamp(0, -256, RAMP_PLUS_X, false));
    EXPECT_STREQ(undoHistory.UndoName(), "Ramp");
    const int expected[] = {0, -64, -128, -192, -256};
    for (int i = 0; i <= 4; ++i)
        for (int z : {1, 2}) {
            const std::vector<int> h = HeightsAt(i * TILESIZE, z * TILESIZE);
            // The strip's own corners there (the neighbour rows keep 0).
            EXPECT_NE(std::find(h.begin(), h.end(), expected[i]), h.end()) << i;
        }
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(WallsOnLine(false, i * TILESIZE, TILESIZE, 2 * TILESIZE), 0)
            << "wall across the ramp at " << i;
    EXPECT_GT(WallsOnLine(true, TILESIZE, TILESIZE, 4 * TILESIZE), 0);
    EXPECT_GT(WallsOnLine(true, 2 * TILESIZE, TILESIZE, 4 * TILESIZE), 0);
    // The neighbour rows did not move.
    for (int x = 0; x < 4; ++x)
        for (int z : {0, 2})
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(doc.vertices[doc.floors[cells.at({x, z})].vertexIndex[k]].y, 0);
}

// The direction and the 64 snapping, as a table: the height at each x of a 1 x 3 strip.
TEST_F(GroundShapingTest, RampDirectionsAndSnapping) {
    struct Case {
        RampDirection direction;
        int from, to;
        bool of64;
        int atX[4];
    } cases[] = {
        {RAMP_PLUS_X, 0, -300, false, {0, -100, -200, -300}},
        {RAMP_MINUS_X, 0, -300, false, {-300, -200, -100, 0}},
        {RAMP_PLUS_X, 0, -300, true, {0, -128, -192, -300}},
        {RAMP_PLUS_X, 10, 10, false, {10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction * 100 + c.of64);
        SetUp();
        cells.clear();
        Block(3, 1);
        SelectCells(0, 0, 3, 1);
        EditRamp(c.from, c.to, c.direction, c.of64);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(HeightAt(i * TILESIZE, 0), c.atX[i]) << "x " << i;
    }
}

// The default direction runs along the longer side.
TEST_F(GroundShapingTest, DefaultDirectionIsTheLongerSide) {
    Block(2, 5);
    SelectCells(0, 0, 2, 5);
    EXPECT_EQ(DefaultRampDirection(), RAMP_PLUS_Z);
    SelectCells(0, 0, 2, 1);
    EXPECT_EQ(DefaultRampDirection(), RAMP_PLUS_X);
}

// Stairs from 0 to -192 in 3 steps over a 1 x 3 strip: three flat rows at -64, -128,
// -192 with walls between them; over 6 tiles each step is two rows.
TEST_F(GroundShapingTest, StairsMakeFlatRowsWithWallsBetween) {
    Block(3, 1);
    SelectCells(0, 0, 3, 1);
    ASSERT_TRUE(EditStairs(0, -192, RAMP_PLUS_X, 3));
    EXPECT_STREQ(undoHistory.UndoName(), "Stairs");
    for (int x = 0; x < 3; ++x)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(doc.vertices[doc.floors[cells.at({x, 0})].vertexIndex[k]].y, -64 * (x + 1)) << x;
    EXPECT_GT(WallsOnLine(false, TILESIZE, 0, TILESIZE), 0);
    EXPECT_GT(WallsOnLine(false, 2 * TILESIZE, 0, TILESIZE), 0);

    SetUp();
    cells.clear();
    Block(1, 6);
    SelectCells(0, 0, 1, 6);
    ASSERT_TRUE(EditStairs(0, -192, RAMP_PLUS_Z, 3));
    const int rows[] = {-64, -64, -128, -128, -192, -192};
    for (int z = 0; z < 6; ++z)
        EXPECT_EQ(doc.vertices[doc.floors[cells.at({0, z})].vertexIndex[0]].y, rows[z]) << z;
}

// Set Corner Heights puts exactly the typed corners by place, whatever order the
// polygon keeps them in; flattening sets every corner of the selection.
TEST_F(GroundShapingTest, SetCornerHeightsSetsExactlyTheTypedCorners) {
    Block(2, 1);
    SelectCells(1, 0, 1, 1);
    const int typed[4] = {-10, -20, -30, -40}; // smallest x and z, +x, +x +z, +z
    ASSERT_TRUE(EditSetTileCorners(typed));
    EXPECT_STREQ(undoHistory.UndoName(), "Set Corner Heights");
    const MapPolygon& tile = doc.floors[cells.at({1, 0})];
    for (int k = 0; k < 4; ++k) {
        const MapVertex& c = doc.vertices[tile.vertexIndex[k]];
        const int place = c.z > 0 ? (c.x > TILESIZE ? 2 : 3) : (c.x > TILESIZE ? 1 : 0);
        EXPECT_EQ(c.y, typed[place]) << k;
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(doc.vertices[doc.floors[cells.at({0, 0})].vertexIndex[k]].y, 0);

    SelectCells(0, 0, 2, 1);
    EXPECT_FALSE(EditSetTileCorners(typed)) << "two tiles selected";
    EXPECT_FALSE(host.messages.empty());
    ASSERT_TRUE(EditFlattenSelection(-256));
    for (int f : {cells.at({0, 0}), cells.at({1, 0})})
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(doc.vertices[doc.floors[f].vertexIndex[k]].y, -256);
}

// Smooth never moves a corner an unselected tile touches, and pulls the inner corners
// towards their neighbours.
TEST_F(GroundShapingTest, SmoothKeepsTheBorderAndPullsTheInsideTowardsItsNeighbours) {
    Block(5, 5);
    // A spike in the middle of a selected 3 x 3 block inside the 5 x 5 ground.
    SelectCells(2, 2, 1, 1);
    ASSERT_TRUE(EditFlattenSelection(-400));
    SelectCells(1, 1, 3, 3);
    const std::vector<uint8_t> before = MapBytes();
    std::map<std::pair<int, int>, std::vector<int>> border;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            if (i == 1 || i == 4 || j == 1 || j == 4) border[{i, j}] = HeightsAt(i * TILESIZE, j * TILESIZE);
    ASSERT_TRUE(EditSmooth());
    EXPECT_STREQ(undoHistory.UndoName(), "Smooth");
    for (const auto& [place, heights] : border)
        EXPECT_EQ(HeightsAt(place.first * TILESIZE, place.second * TILESIZE), heights)
            << place.first << "," << place.second;
    // The inner corner places (2,2) (3,2) (2,3) (3,3) each hold the spike's corner at
    // -400 and three at 0: -100. Their neighbours are two such places and two at 0,
    // mean -50; half way gives -75, one height for every corner there.
    for (int i : {2, 3})
        for (int j : {2, 3})
            EXPECT_EQ(HeightAt(i * TILESIZE, j * TILESIZE), -75) << i << "," << j;
    // Undo gives the bytes back.
    ASSERT_TRUE(undoHistory.Undo());
    EXPECT_EQ(MapBytes(), before);
}

// Each command undoes to the same bytes; a refusal changes nothing and records nothing.
TEST_F(GroundShapingTest, UndoGivesTheBytesBackAndRefusalsChangeNothing) {
    Block(3, 2);
    undoHistory.Reset();
    SelectCells(0, 0, 3, 2);
    const std::vector<uint8_t> before = MapBytes();
    ASSERT_TRUE(EditRamp(0, -192, RAMP_PLUS_X, true));
    ASSERT_TRUE(EditStairs(0, -128, RAMP_MINUS_Z, 2));
    ASSERT_TRUE(EditSmooth());
    ASSERT_TRUE(EditFlattenSelection(64));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(undoHistory.Undo()) << i;
    EXPECT_FALSE(undoHistory.CanUndo());
    EXPECT_EQ(MapBytes(), before);

    struct Refusal {
        const char* what;
        bool (*run)();
    } refusals[] = {
        {"ramp above the table", [] { return EditRamp(0, 40000, RAMP_PLUS_X, false); }},
        {"ramp below the table", [] { return EditRamp(-40000, 0, RAMP_PLUS_Z, false); }},
        {"stairs of 0 steps", [] { return EditStairs(0, -64, RAMP_PLUS_X, 0); }},
        {"stairs of more steps than tiles", [] { return EditStairs(0, -64, RAMP_PLUS_X, 4); }},
        {"flatten past the table", [] { return EditFlattenSelection(-32769); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        host.Clear();
        EXPECT_FALSE(r.run());
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(MapBytes(), before);
    }
    // Nothing selected: nothing to do, nothing said.
    doc.numSelected = 0;
    host.Clear();
    EXPECT_FALSE(EditRamp(0, -64, RAMP_PLUS_X, false));
    EXPECT_FALSE(EditSmooth());
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
