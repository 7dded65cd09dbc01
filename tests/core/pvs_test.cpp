// pvs_test.cpp — gathering, sorting and capping of the potentially visible sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "export/pvs.h"
#include "tests/support/recording_host.h"

namespace {

class PvsTest : public ::testing::Test {
  protected:
    ScopedRecordingHost host;

    void SetUp() override {
        ResetDocument();
        ASSERT_TRUE(PvsBegin());
    }
    void TearDown() override { PvsEnd(); }

    // A floor whose only meaningful corner is corner 0 at (x, y, z).
    int AddFloor(int x, int z, int y = 0) {
        int v = doc.numVertices++;
        doc.vertices[v] = {int16_t(x), int16_t(y), int16_t(z), 0};
        MapPolygon& p = doc.floors[doc.numFloors];
        p = MapPolygon{};
        p.vertexCount = 4;
        for (auto& index : p.vertexIndex)
            index = uint16_t(v);
        return doc.numFloors++;
    }
    int AddWall(int x, int z, int y = 0) {
        int v = doc.numSideVertices++;
        ActiveSideVertices()[v] = {int16_t(x), int16_t(y), int16_t(z), 0};
        MapPolygon& p = ActiveWalls()[doc.numWalls];
        p = MapPolygon{};
        p.vertexCount = 3;
        for (auto& index : p.vertexIndex)
            index = uint16_t(v);
        return doc.numWalls++;
    }
    std::vector<uint16_t> Run(int entry) const {
        const PvsEntry& e = PvsEntries[entry];
        return std::vector<uint16_t>(PvsList + e.Start, PvsList + e.Start + e.Count);
    }
};

TEST_F(PvsTest, DistanceIgnoresHeight) {
    struct Row {
        MapVertex a, b;
        double distance;
    } rows[] = {
        {{0, 0, 0, 0}, {3, 0, 4, 0}, 5.0},
        {{0, -500, 0, 0}, {0, 700, 0, 0}, 0.0},
        {{-32768, 0, -32768, 0}, {32767, 0, -32768, 0}, 65535.0},
        {{10, 0, 10, 0}, {-20, 99, -30, 0}, 50.0},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(PvsDistance(row.a, row.b), row.distance);
}

TEST_F(PvsTest, SingleFloorSeesItself) {
    int f = AddFloor(0, 0);
    EXPECT_EQ(PvsAddPolygon(doc.floors[f]), 0);
    EXPECT_EQ(PvsEntryCount, 1);
    EXPECT_EQ(PvsEntries[0].Count, 1);
    EXPECT_EQ(PvsEntries[0].Start, 0);
    EXPECT_EQ(PvsList[0], 0);
    EXPECT_EQ(PvsTotal, 1);
}

TEST_F(PvsTest, RangeIsStrict) {
    struct Row {
        int x, z;
        bool seen;
    } rows[] = {{3499, 0, true}, {3500, 0, false}, {0, -3499, true}, {2100, 2800, false}, {2099, 2800, true}};
    for (const Row& row : rows) {
        ResetDocument();
        PvsBegin();
        AddFloor(0, 0);
        AddFloor(row.x, row.z, -640);
        PvsAddPolygon(doc.floors[0]);
        EXPECT_EQ(PvsEntries[0].Count, row.seen ? 2 : 1) << row.x << "," << row.z;
        PvsAddPolygon(doc.floors[1]);
        EXPECT_EQ(PvsEntries[1].Count, row.seen ? 2 : 1) << "symmetric " << row.x << "," << row.z;
    }
}

TEST_F(PvsTest, FloorsInOrderThenWallsNumberedAfterFloors) {
    AddWall(0, 0, -1000); // directly above floor 0's corner: distance 0
    AddFloor(0, 0);
    AddFloor(5000, 0);
    AddFloor(100, 100);
    AddWall(9000, 0);
    AddWall(-200, 0);
    EXPECT_EQ(PvsAddPolygon(doc.floors[0]), 0);
    EXPECT_EQ(Run(0), (std::vector<uint16_t>{0, 2, 3, 5}));
}

TEST_F(PvsTest, SortNearestFirstAndCapKeepsLaterStarts) {
    // Floor 0 sees 250 polygons: itself, one more floor and 248 walls.
    AddFloor(0, 0);
    AddFloor(50, 0);
    for (int w = 0; w < 248; w++)
        AddWall(3000 - w * 10, 0);
    AddFloor(20000, 0); // floor 2 sees only itself
    ASSERT_EQ(PvsAddPolygon(doc.floors[0]), 0);
    ASSERT_EQ(PvsAddPolygon(doc.floors[2]), 1);
    ASSERT_EQ(PvsEntries[0].Count, 250);
    std::vector<uint16_t> before = Run(0);

    // Measuring points: every polygon's own corner 0.
    const int numbers = doc.numFloors + doc.numWalls;
    std::vector<MapVertex> points(numbers);
    for (int f = 0; f < doc.numFloors; f++)
        points[f] = doc.vertices[doc.floors[f].vertexIndex[0]];
    for (int w = 0; w < doc.numWalls; w++)
        points[doc.numFloors + w] = ActiveSideVertices()[ActiveWalls()[w].vertexIndex[0]];

    EXPECT_EQ(PvsSortEntry(0, points[0], points.data()), PVS_MAX_VISIBLE);
    EXPECT_EQ(PvsEntries[0].Count, PVS_MAX_VISIBLE);
    EXPECT_EQ(PvsEntries[1].Start, 250);
    EXPECT_EQ(PvsList[250], 2);
    // The whole run of 250 is reordered in place, nearest first.
    std::vector<uint16_t> after(PvsList, PvsList + 250);
    for (size_t i = 1; i < after.size(); i++)
        EXPECT_LE(PvsDistance(points[0], points[after[i - 1]]), PvsDistance(points[0], points[after[i]]))
            << i;
    EXPECT_EQ(after[0], 0);
    EXPECT_EQ(after[1], 1);
    EXPECT_EQ(after[249], 3); // the first wall, at 3000, is the farthest
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    // A set under the cap keeps its count.
    EXPECT_EQ(PvsSortEntry(1, points[2], points.data()), 1);
}

TEST_F(PvsTest, ListFullWarnsWithCallerAndTotal) {
    PvsTotal = PVS_LIST_SIZE - 1;
    EXPECT_FALSE(PvsListFull("save.cpp", 12));
    EXPECT_TRUE(host.messages.empty());
    PvsTotal = PVS_LIST_SIZE;
    EXPECT_TRUE(PvsListFull("save.cpp", 12));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "pvslist save.cpp 12\n started(180000)");
    EXPECT_FALSE(host.messages[0].hasCaption);
    EXPECT_EQ(host.messages[0].icon, ICON_WARNING);
}

TEST_F(PvsTest, RunThatWouldPassTheListEndIsRefused) {
    AddFloor(0, 0);
    AddFloor(10, 0);
    PvsTotal = PVS_LIST_SIZE - 1; // room for one number, the set needs two
    EXPECT_EQ(PvsAddPolygon(doc.floors[0]), -1);
    EXPECT_EQ(PvsTotal, PVS_LIST_SIZE - 1);
    EXPECT_EQ(PvsEntryCount, 0);
}

TEST_F(PvsTest, FullEntryTableWarnsAndRefuses) {
    AddFloor(0, 0);
    PvsEntryCount = PVS_MAX_ENTRIES;
    EXPECT_EQ(PvsAddPolygon(doc.floors[0]), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("pvs dangerously close to overflowing, ", 0), 0u);
    EXPECT_EQ(PvsTotal, 0);
}

TEST_F(PvsTest, BeginEmptiesTheSets) {
    AddFloor(0, 0);
    PvsAddPolygon(doc.floors[0]);
    ASSERT_TRUE(PvsBegin());
    EXPECT_EQ(PvsEntryCount, 0);
    EXPECT_EQ(PvsTotal, 0);
    PvsEnd();
    EXPECT_EQ(PvsList, nullptr);
    ASSERT_TRUE(PvsBegin());
    EXPECT_NE(PvsList, nullptr);
}

} // namespace
