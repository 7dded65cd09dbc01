// walk_test.cpp — the walk rules on small maps: the floor under a point as drawn,
// steps, drops, walls, sliding, a narrow corridor and random walks.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/walk.h"

namespace {

// The tile on grid cell (cx, cz) at height y (world y: smaller is higher).
int Tile(int cx, int cz, int y) {
    MapVertex origin{static_cast<int16_t>(cx * TILESIZE), static_cast<int16_t>(y),
                     static_cast<int16_t>(cz * TILESIZE), 0};
    return AddFloorTile(origin);
}

// Sets the height of polygon corner k (0 at the smallest x and z, 1 at greater x, 2 at
// both greater, 3 at greater z) of floor f.
void SetCorner(int f, int k, int y) {
    doc.vertices[doc.floors[f].vertexIndex[k]].y = static_cast<int16_t>(y);
}

// A row of tiles along x on cells 0..count-1 of row z = 0 at the given heights.
void Row(std::initializer_list<int> heights) {
    int cx = 0;
    for (int y : heights)
        Tile(cx++, 0, y);
}

double FloorY(double x, double z) {
    double y = 1e9;
    EXPECT_GE(WalkFloorUnder(x, z, &y), 0) << "no floor at " << x << ", " << z;
    return y;
}

// Walks from (x, z) standing on the floor by (dx, dz) in steps of at most 20 units, then
// lets it settle for two seconds.
WalkPlace Walk(double x, double z, double dx, double dz, const WalkRules& rules = WalkRules()) {
    WalkPlace p{x, z, FloorY(x, z) - rules.eyeHeight};
    const int steps = static_cast<int>(std::ceil(std::hypot(dx, dz) / 20)) + 1;
    for (int i = 0; i < steps; ++i)
        p = WalkStep(p, dx / steps, dz / steps, 0.01, rules).place;
    for (int i = 0; i < 200; ++i)
        p = WalkStep(p, 0, 0, 0.01, rules).place;
    return p;
}

class WalkTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetDocument(); }
};

// The surface as the console draws it: the two triangles of record corners 0-1-2 and
// 1-2-3 meet on the diagonal from polygon corner 0 to corner 2; a bent tile is two
// planes, not a blend of its four corners.
TEST_F(WalkTest, FloorUnderFollowsTheDrawnTriangles) {
    struct Case {
        const char* what;
        int corner, cornerY; // one corner moved
        double x, z, y;      // expected height there
    };
    const Case cases[] = {
        {"flat", 0, 0, 300, 300, 0},
        {"corner 1 up: its triangle slopes", 1, -120, 450, 150, -60},
        {"corner 1 up: the other triangle stays flat", 1, -120, 150, 450, 0},
        {"corner 1 up: the diagonal stays flat", 1, -120, 300, 300, 0},
        {"corner 0 up: both triangles slope", 0, -120, 300, 0, -60},
        {"corner 0 up: the middle is on the diagonal", 0, -120, 300, 300, -60},
        {"corner 3 up: only its triangle", 3, -120, 150, 450, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDocument();
        const int f = Tile(0, 0, 0);
        SetCorner(f, c.corner, c.cornerY);
        double y = 1e9;
        EXPECT_EQ(WalkFloorUnder(c.x, c.z, &y), f);
        EXPECT_NEAR(y, c.y, 1e-6);
    }
}

// Off the floors there is nothing; a change of the map is seen at the next look.
TEST_F(WalkTest, FloorUnderSeesTheMapChange) {
    const int f = Tile(0, 0, 0);
    double y = 0;
    EXPECT_EQ(WalkFloorUnder(-10, 300, &y), -1);
    EXPECT_EQ(WalkFloorUnder(300, 300, &y), f);
    EXPECT_NEAR(y, 0, 1e-9);
    for (int k = 0; k < 4; ++k)
        SetCorner(f, k, -256);
    EXPECT_EQ(WalkFloorUnder(300, 300, &y), f);
    EXPECT_NEAR(y, -256, 1e-9);
    const int g = Tile(1, 0, 64);
    EXPECT_EQ(WalkFloorUnder(900, 300, &y), g);
    EXPECT_NEAR(y, 64, 1e-9);
}

// Standing still on a ramp puts the eye at eye height above the ramp where it stands,
// and walking up it follows its surface.
TEST_F(WalkTest, StandingOnARampFollowsItsTriangles) {
    Row({0, 0, -128}); // the ramp leads onto a higher tile
    const int ramp = 1;
    SetCorner(ramp, 1, -128);
    SetCorner(ramp, 2, -128);
    const WalkRules rules;
    for (double x : {700.0, 900.0, 1100.0}) {
        WalkPlace p{x, 300, 1000}; // below the ramp: lifted onto it at once
        const WalkResult r = WalkStep(p, 0, 0, 0.0, rules);
        EXPECT_EQ(r.floor, ramp);
        EXPECT_NEAR(r.place.eyeY, -(x - 600) / 600 * 128 - rules.eyeHeight, 1e-6) << x;
    }
    const WalkPlace top = Walk(300, 300, 1200, 0);
    EXPECT_NEAR(top.x, 1500, 1e-6);
    EXPECT_NEAR(top.eyeY, -128 - rules.eyeHeight, 1e-6);
}

// A step up to the step limit is climbed; a higher one stops the body at its radius.
TEST_F(WalkTest, StepsUpToTheLimitAreClimbed) {
    struct Case {
        int step;     // how much higher the second tile is
        double limit; // step limit
        bool climbs;
    };
    const Case cases[] = {
        {64, 64, true}, {128, 64, false}, {65, 64, false}, {128, 128, true}, {0, 64, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " limit " << c.limit);
        ResetDocument();
        Row({0, -c.step, -c.step});
        WalkRules rules;
        rules.stepLimit = c.limit;
        const WalkPlace p = Walk(300, 300, 1200, 0, rules);
        if (c.climbs) {
            EXPECT_NEAR(p.x, 1500, 1e-6);
            EXPECT_NEAR(p.eyeY, -c.step - rules.eyeHeight, 1e-6);
        } else {
            EXPECT_LE(p.x, 600 - rules.bodyRadius);
            EXPECT_GT(p.x, 600 - rules.bodyRadius - 5);
            EXPECT_NEAR(p.eyeY, -rules.eyeHeight, 1e-6);
        }
    }
}

// A drop is fallen at the fall pace, and the body never ends below the floor.
TEST_F(WalkTest, ADropIsFallenAtThePace) {
    Row({-512, 0, 0});
    const WalkRules rules;
    WalkPlace p{300, 300, -512 - rules.eyeHeight};
    for (int i = 0; i < 60; ++i)
        p = WalkStep(p, 20, 0, 0.0, rules).place; // no time passes: no fall yet
    EXPECT_GT(p.x, 600);
    EXPECT_NEAR(p.eyeY, -512 - rules.eyeHeight, 1e-6);
    WalkResult r = WalkStep(p, 0, 0, 0.1, rules);
    EXPECT_TRUE(r.settling);
    EXPECT_NEAR(r.place.eyeY, -512 - rules.eyeHeight + rules.fallPace * 0.1, 1e-6);
    for (int i = 0; i < 10; ++i)
        r = WalkStep(r.place, 0, 0, 0.1, rules);
    EXPECT_FALSE(r.settling);
    EXPECT_NEAR(r.place.eyeY, -rules.eyeHeight, 1e-6);
    // Down from the ledge the body stands clear of its wall.
    EXPECT_GE(r.place.x, 600 + rules.bodyRadius);
    EXPECT_TRUE(WalkPlaceIsClear(r.place, rules));
}

// A wall ahead stops the body at its radius; met at an angle, the body slides along it.
TEST_F(WalkTest, AWallStopsAndSlides) {
    // Cells x 0..1 low, x = 2 a wall of 512 across the whole map; rows z 0..2.
    for (int cz = 0; cz < 3; ++cz) {
        Tile(0, cz, 0);
        Tile(1, cz, 0);
        Tile(2, cz, -512);
    }
    const WalkRules rules;
    struct Case {
        const char* what;
        double dx, dz;
        double x, z; // where it ends
    };
    const Case cases[] = {
        {"straight at it", 600, 0, 1100, 900},
        {"at 45 degrees: slides along +z", 500, 500, 1100, 1400},
        {"at a shallow angle: slides along -z", 400, -200, 1100, 700},
        {"along it", 0, 600, 1000, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double startX = c.dx == 0 ? 1000 : 900;
        const WalkPlace p = Walk(startX, 900, c.dx, c.dz);
        EXPECT_LE(p.x, 1200 - rules.bodyRadius + 1e-6);
        EXPECT_NEAR(p.x, c.x, 1);
        EXPECT_NEAR(p.z, c.z, 1);
        EXPECT_NEAR(p.eyeY, -rules.eyeHeight, 1e-6);
    }
}

// The map's edge and a hole are walls too.
TEST_F(WalkTest, TheMapsEdgeAndHolesStopTheBody) {
    Row({0, 0});
    Tile(0, 1, 0); // cell (1, 1) is a hole
    Tile(0, 2, 0);
    Tile(1, 2, 0);
    const WalkRules rules;
    struct Case {
        double x, z, dx, dz;
        double endX, endZ;
    };
    const Case cases[] = {
        {300, 300, -1000, 0, 100, 300}, // the edge at x = 0
        {900, 300, 0, 1000, 900, 500},  // into the hole
        {300, 900, 1000, 0, 500, 900},  // into the hole from the side
        {300, 300, 0, 1200, 300, 1500}, // the column past the hole is open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z << " by " << c.dx << "," << c.dz);
        const WalkPlace p = Walk(c.x, c.z, c.dx, c.dz, rules);
        EXPECT_NEAR(p.x, c.endX, 5);
        EXPECT_NEAR(p.z, c.endZ, 5);
        EXPECT_TRUE(WalkPlaceIsClear(p, rules));
    }
}

// A corridor one tile wide, walled on both sides, is passable with the default radius.
TEST_F(WalkTest, AOneTileCorridorIsPassable) {
    for (int cx = 0; cx < 5; ++cx) {
        Tile(cx, 0, -512);
        Tile(cx, 1, 0);
        Tile(cx, 2, -512);
    }
    Tile(5, 0, -512);
    Tile(5, 1, -512);
    Tile(5, 2, -512);
    const WalkRules rules;
    WalkPlace p = Walk(300, 900, 2600, 0);
    EXPECT_NEAR(p.x, 3000 - rules.bodyRadius, 5);
    EXPECT_NEAR(p.z, 900, 1e-6);
    // Walking into a corridor wall at an angle keeps to the corridor.
    p = Walk(300, 900, 1000, 1000);
    EXPECT_NEAR(p.z, 1200 - rules.bodyRadius, 5);
    EXPECT_GT(p.x, 1200);
}

// Random maps of steps, ramps, bent tiles and holes walked at random: after every step
// the body stands clear of every wall it cannot climb and never below the floor.
TEST_F(WalkTest, RandomWalksNeverEndInAWallOrBelowAFloor) {
    const int heights[] = {0, 0, -32, -64, -128, -256, 128};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ResetDocument();
        std::mt19937 random(seed);
        for (int cx = 0; cx < 7; ++cx)
            for (int cz = 0; cz < 7; ++cz) {
                if (random() % 9 == 0 && !(cx == 3 && cz == 3)) continue; // a hole
                const bool start = cx == 3 && cz == 3;                    // flat, where the walk begins
                const int f = Tile(cx, cz, start ? 0 : heights[random() % 7]);
                if (!start && random() % 4 == 0)
                    SetCorner(f, random() % 4, doc.vertices[doc.floors[f].vertexIndex[0]].y - 96);
            }
        WalkRules rules;
        rules.bodyRadius = seed % 3 == 0 ? 150 : 100;
        WalkPlace p{2100, 2100, -rules.eyeHeight};
        ASSERT_TRUE(WalkPlaceIsClear(p, rules));
        std::uniform_real_distribution<double> move(-250, 250), time(0, 0.05);
        double travelled = 0; // the walk gets somewhere: the checks are not of a body stuck at the start
        for (int i = 0; i < 1500; ++i) {
            const WalkResult r = WalkStep(p, move(random), move(random), time(random), rules);
            travelled += std::hypot(r.place.x - p.x, r.place.z - p.z);
            p = r.place;
            double y = 0;
            ASSERT_GE(WalkFloorUnder(p.x, p.z, &y), 0) << "step " << i;
            ASSERT_EQ(r.floor, WalkFloorUnder(p.x, p.z, &y));
            ASSERT_LE(p.eyeY, y - rules.eyeHeight + 1e-6) << "below the floor at step " << i;
            ASSERT_TRUE(WalkPlaceIsClear(p, rules))
                << "in a wall at step " << i << ": " << p.x << ", " << p.z;
        }
        EXPECT_GT(travelled, 3000);
    }
}

} // namespace
