// pvs_test.cpp — gathering, sorting and capping of the potentially visible sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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

// The range test without a square root answers as the distance does, on the circle,
// one unit either side of it and at the far ends of the coordinate range.
TEST_F(PvsTest, InRangeMatchesTheDistance) {
    struct Case {
        int ax, az, bx, bz;
        bool inRange;
    };
    const Case cases[] = {
        {0, 0, 3500, 0, false},
        {0, 0, 3499, 0, true},
        {0, 0, 0, -3500, false},
        {0, 0, 2100, 2800, false},
        {0, 0, 2100, 2799, true},
        {100, -50, -2000, 2750, false},
        {-32768, -32768, 32767, 32767, false},
        {32767, 0, 32767 - 3499, 0, true},
        {5, 5, 5, 5, true},
    };
    for (const Case& c : cases) {
        const MapVertex a = {int16_t(c.ax), 0, int16_t(c.az), 0}, b = {int16_t(c.bx), 99, int16_t(c.bz), 0};
        EXPECT_EQ(PvsInRange(c.ax, c.az, c.bx, c.bz), c.inRange)
            << c.ax << "," << c.az << " " << c.bx << "," << c.bz;
        EXPECT_EQ(PvsInRange(c.ax, c.az, c.bx, c.bz), PvsDistance(a, b) < PVS_RANGE);
    }
    // Every whole offset around the circle in one quadrant, and one unit either side.
    for (int dx = 0; dx <= 3501; dx++) {
        const int dz = static_cast<int>(std::sqrt(3500.0 * 3500.0 - std::min(dx, 3500) * std::min(dx, 3500)));
        for (int ddz = -1; ddz <= 1; ddz++) {
            const MapVertex a = {-1000, 0, 700, 0};
            const MapVertex b = {int16_t(-1000 + dx), 0, int16_t(700 + dz + ddz), 0};
            EXPECT_EQ(PvsInRange(a.x, a.z, b.x, b.z), PvsDistance(a, b) < PVS_RANGE) << dx << " " << dz + ddz;
        }
    }
}

// The sort that works out each distance once gives the order of the stable sort that
// compares distances afresh: runs short and long, with many equal distances (points on a
// small lattice and mirrored about the reference), far points and the coordinate ends.
TEST_F(PvsTest, SortGivesTheOrderOfTheReferenceSort) {
    std::mt19937 rng(7);
    std::vector<MapVertex> points(4000);
    for (int trial = 0; trial < 400; trial++) {
        const int spread = trial % 4 == 0 ? 65535 : (trial % 4 == 1 ? 40 : 3000);
        const MapVertex reference = {int16_t(int(rng() % 2001) - 1000), 0, int16_t(int(rng() % 2001) - 1000),
                                     0};
        for (MapVertex& p : points) {
            auto coordinate = [&](int16_t centre) {
                if (rng() % 50 == 0) return int16_t(rng() % 2 ? -32768 : 32767);
                const int offset = int(rng() % unsigned(spread)) - spread / 2;
                const int v = (spread == 40 ? offset * 50 : offset) + (spread == 65535 ? 0 : centre);
                return int16_t(std::max(-32768, std::min(32767, v)));
            };
            p = {coordinate(reference.x), int16_t(rng() % 300), coordinate(reference.z), 0};
            if (rng() % 4 == 0) p.x = int16_t(2 * reference.x - p.x < -32768 ? p.x : 2 * reference.x - p.x);
        }
        const int count = trial % 3 == 0 ? int(rng() % 300) : int(rng() % 70);
        ASSERT_TRUE(PvsBegin());
        PvsTotal = 10; // runs need not start at the list's beginning
        for (int copy = 0; copy < 2; copy++) {
            PvsEntries[copy] = {uint16_t(count), uint16_t(PvsTotal)};
            std::mt19937 pick(trial);
            for (int i = 0; i < count; i++)
                PvsList[PvsTotal + i] = uint16_t(pick() % points.size());
            PvsTotal += count;
        }
        PvsEntryCount = 2;
        EXPECT_EQ(PvsSortEntry(0, reference, points.data()),
                  PvsSortEntryLiteral(1, reference, points.data()));
        // The whole runs, past the cap too: the list keeps them.
        const uint16_t* sorted = PvsList + PvsEntries[0].Start;
        const uint16_t* expected = PvsList + PvsEntries[1].Start;
        EXPECT_EQ(std::vector<uint16_t>(sorted, sorted + count),
                  std::vector<uint16_t>(expected, expected + count))
            << "trial " << trial << ", " << count << " polygons";
    }
}

} // namespace
