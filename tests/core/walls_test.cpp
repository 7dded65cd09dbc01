// walls_test.cpp — wall generation rules, inheritance across generations and the
// wall bank limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/walls.h"
#include "tests/support/recording_host.h"

namespace {

// A wall corner as plain ints, so corner lists compare with == and print.
struct P3 {
    int x, y, z;
    bool operator==(const P3& o) const { return x == o.x && y == o.y && z == o.z; }
};
using WallCorners = std::vector<P3>;

// Prints each wall as "[(x,y,z)...] " for the failure messages of the rule table.
std::string Describe(const std::vector<WallCorners>& walls) {
    std::string s;
    for (const WallCorners& w : walls) {
        s += "[";
        for (const P3& p : w) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")";
        s += "] ";
    }
    return s;
}

// The corners of every current wall, in table order and corner order.
std::vector<WallCorners> CurrentWalls() {
    // Reads each active wall's corners through its vertexIndex entries into the active side-vertex
    // table.
    std::vector<WallCorners> out;
    for (int w = 0; w < doc.numWalls; ++w) {
        const MapPolygon& wall = ActiveWalls()[w];
        WallCorners c;
        for (int k = 0; k < wall.vertexCount; ++k) {
            const SideVertex& v = ActiveSideVertices()[wall.vertexIndex[k]];
            c.push_back({v.x, v.y, v.z});
        }
        out.push_back(c);
    }
    return out;
}

// Arguments are x, z, y while MapVertex takes x, y, z; the return value is the floor index.
int Tile(int x, int z, int y) {
    return AddFloorTile({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0});
}

// Sets the height of corner k of floor polygon `poly`.
void SetCorner(int poly, int k, int y) { doc.vertices[doc.floors[poly].vertexIndex[k]].y = static_cast<int16_t>(y); }

// Resets the document and seeds the random source with 7 before each test, so default wall colours
// repeat from run to run; host records the messages that regeneration shows.
class WallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDocument();
        SeedRandom(7);
    }
    ScopedRecordingHost host;
};

// Tile 0 sits at the origin, tile 1 east of it; they share the edge x = 600.
struct WallCase {
    // Named case: build places the tiles, expected lists every wall in table order with its
    // corners in order.
    const char* name;
    std::function<void()> build;
    std::vector<WallCorners> expected;
};

const std::vector<WallCase>& WallCases() {
    // Walls are 128 high and hang on the lower tile. A step of 256 gives two quads (0 to -128 and
    // -128 to -256); a step of 64 gives one quad from -64 down to 64, reaching 64 below the lower
    // tile.
    static const std::vector<WallCase> cases = {
        {"equal flat tiles make no wall",
         [] {
             Tile(0, 0, 0);
             Tile(600, 0, 0);
         },
         {}},
        {"flat step of 256 makes two quads on the lower tile only",
         [] {
             Tile(0, 0, 0);
             Tile(600, 0, -256);
         },
         {{{600, -256, 0}, {600, -256, 600}, {600, -128, 600}, {600, -128, 0}},
          {{600, -128, 0}, {600, -128, 600}, {600, 0, 600}, {600, 0, 0}}}},
        {"higher tile created first still hangs the walls on the lower one",
         [] {
             Tile(600, 0, -256);
             Tile(0, 0, 0);
         },
         {{{600, -256, 0}, {600, -256, 600}, {600, -128, 600}, {600, -128, 0}},
          {{600, -128, 0}, {600, -128, 600}, {600, 0, 600}, {600, 0, 0}}}},
        {"step of 64 makes one quad reaching 64 past the lower tile",
         [] {
             Tile(0, 0, 0);
             Tile(600, 0, -64);
         },
         {{{600, -64, 0}, {600, -64, 600}, {600, 64, 600}, {600, 64, 0}}}},
        {"flat tile whose first edge end is above the far neighbour corner stacks in reverse",
         [] {
             Tile(0, 0, 0);
             SetCorner(0, 1, -512);
             Tile(600, 0, -128);
             SetCorner(1, 0, -640);
             SetCorner(1, 2, -640);
         },
         {{{600, -512, 600}, {600, -512, 0}, {600, -384, 0}, {600, -384, 600}},
          {{600, -384, 600}, {600, -384, 0}, {600, -256, 0}, {600, -256, 600}},
          {{600, -256, 600}, {600, -256, 0}, {600, -128, 0}, {600, -128, 600}}}},
        {"sloped tile with a level shared edge gets the closing triangle with coincident corners",
         [] {
             Tile(0, 0, 0);
             SetCorner(0, 0, -128);
             Tile(600, 0, -256);
         },
         {{{600, -256, 0}, {600, -256, 600}, {600, -128, 600}, {600, -128, 0}},
          {{600, -128, 0}, {600, -128, 600}, {600, 0, 600}, {600, 0, 0}},
          {{600, 0, 0}, {600, 0, 600}, {600, 0, 0}}}},
        {"tile sloped along the shared edge: quads to the higher end, triangle over the slope",
         [] {
             Tile(0, 0, 0);
             SetCorner(0, 2, -128);
             Tile(600, 0, -256);
         },
         {{{600, -256, 0}, {600, -256, 600}, {600, -128, 600}, {600, -128, 0}},
          {{600, -128, 0}, {600, -128, 600}, {600, 0, 0}}}},
        {"sloped tile higher than its neighbour at one end: one triangle from each side",
         [] {
             Tile(0, 0, 0);
             SetCorner(0, 2, -256);
             Tile(600, 0, -128);
         },
         {{{600, -256, 600}, {600, 0, 0}, {600, -128, 0}},
          {{600, -128, 600}, {600, -256, 600}, {600, -128, 0}}}},
        {"both sloped with one higher corner missing: two triangles per side over the same corners",
         [] {
             Tile(0, 0, 0);
             SetCorner(0, 2, -256);
             Tile(600, 0, -128);
             SetCorner(1, 2, -64);
         },
         {{{600, -256, 600}, {600, 0, 0}, {600, -128, 0}},
          {{600, 0, 0}, {600, -128, 0}, {600, -256, 600}},
          {{600, -128, 0}, {600, -128, 600}, {600, -256, 600}},
          {{600, -128, 600}, {600, -256, 600}, {600, -128, 0}}}},
        {"sloped neighbour higher at the far end: triangle above the quads",
         [] {
             Tile(0, 0, 0);
             Tile(600, 0, -128);
             SetCorner(1, 2, -256);
             SetCorner(1, 3, -256);
         },
         {{{600, -128, 600}, {600, -128, 0}, {600, -256, 600}},
          {{600, -128, 0}, {600, -128, 600}, {600, 0, 600}, {600, 0, 0}}}},
        {"sloped neighbour higher at the near end: triangle above the quads",
         [] {
             Tile(0, 0, 0);
             Tile(600, 0, -128);
             SetCorner(1, 0, -256);
             SetCorner(1, 1, -256);
         },
         {{{600, -128, 600}, {600, -128, 0}, {600, -256, 0}},
          {{600, -128, 0}, {600, -128, 600}, {600, 0, 600}, {600, 0, 0}}}},
        {"tiles meeting only at a corner make no wall",
         [] {
             Tile(0, 0, 0);
             Tile(600, 600, -512);
         },
         {}},
    };
    return cases;
}

// Besides the corners, checks that the side-vertex count equals the total number of expected
// corners, so no two walls share a corner. Two quads, for example, give 8.
TEST_F(WallsTest, RulesOverHeightSteps) {
    for (const WallCase& c : WallCases()) {
        SCOPED_TRACE(c.name);
        ResetDocument();
        c.build();
        RegenerateWalls();
        const std::vector<WallCorners> got = CurrentWalls();
        EXPECT_EQ(got, c.expected) << "got " << Describe(got) << "\nwant " << Describe(c.expected);
        // An immediately invoked lambda sums the corner counts of the expected walls.
        EXPECT_EQ(doc.numSideVertices, [&] {
            int n = 0;
            for (const WallCorners& w : c.expected) n += static_cast<int>(w.size());
            return n;
        }());
    }
}

// A sloped tile 0 against a step of 256 gives two quads and a closing triangle, so both default uv
// layouts appear.
TEST_F(WallsTest, NewWallsHaveDefaults) {
    Tile(0, 0, 0);
    SetCorner(0, 0, -128);
    Tile(600, 0, -256);
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, 3);
    for (int w = 0; w < doc.numWalls; ++w) {
        const MapPolygon& wall = ActiveWalls()[w];
        EXPECT_EQ(wall.textureState, TEXTURE_STATE_UNTEXTURED);
        // Default colours are random but stay in 128..254 on every channel.
        for (uint8_t c : wall.colour) {
            EXPECT_GE(c, 128);
            EXPECT_LE(c, 254);
        }
        EXPECT_EQ(wall.uv[0].u, 0.0);
        EXPECT_EQ(wall.uv[1].u, 1.0);
    }
    const MapPolygon& quad = ActiveWalls()[0];
    EXPECT_EQ(quad.uv[2].u, 1.0);
    EXPECT_EQ(quad.uv[2].v, 1.0);
    EXPECT_EQ(quad.uv[3].v, 1.0);
    const MapPolygon& tri = ActiveWalls()[2];
    EXPECT_EQ(tri.vertexCount, 3);
    EXPECT_EQ(tri.uv[2].u, 0.0);
    EXPECT_EQ(tri.uv[2].v, 1.0);
    // Each wall owns its corners.
    EXPECT_EQ(quad.vertexIndex[0], 0);
    EXPECT_EQ(ActiveWalls()[1].vertexIndex[0], 4);
    EXPECT_EQ(tri.vertexIndex[0], 8);
}

TEST_F(WallsTest, WallCornersCopyTheWholeFloorVertex) {
    Tile(0, 0, 0);
    Tile(600, 0, -64);
    // A value in the floor corner's reserved field, to show it is copied onto the wall corner.
    doc.vertices[doc.floors[0].vertexIndex[1]].reserved = 77;
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, 1);
    // Corner 3 of the quad is A (floor 0's corner 1) at the lower height.
    EXPECT_EQ(ActiveSideVertices()[ActiveWalls()[0].vertexIndex[3]].reserved, 77);
}

// The entity is a light at the wall with its red set to 0. After regeneration the first wall
// corner's red falls below 1, showing that the lighting ran over the new corners.
TEST_F(WallsTest, RegenerationFlipsBanksAndFinishesTheFollowUp) {
    Tile(0, 0, 0);
    Tile(600, 0, -256);
    doc.edgeFlagsDirty = 0;
    doc.numEntities = 1;
    doc.entities[0] = Entity{};
    doc.entities[0].lightEnabled = 1;
    doc.entities[0].intensity = 10.0f;
    doc.entities[0].red = 0.0f;
    doc.entities[0].x = 600.0f;
    doc.entities[0].y = -128.0f;
    doc.entities[0].z = 300.0f;

    // The first regeneration flips the active bank from 0 to 1 and records 0 previous walls, since
    // nothing existed before.
    RegenerateWalls();
    EXPECT_EQ(doc.activeWallBank, 1);
    EXPECT_EQ(doc.previousNumWalls, 0);
    EXPECT_EQ(doc.edgeFlagsDirty, 1);
    // The lighting was recomputed for the new wall corners.
    EXPECT_LT(doc.sideVertexColours[0].r, 1.0f);

    // The second flips back to 0, and the two walls just made become the previous generation.
    RegenerateWalls();
    EXPECT_EQ(doc.activeWallBank, 0);
    EXPECT_EQ(doc.previousNumWalls, 2);
    EXPECT_EQ(doc.numWalls, 2);
}

// The bank and the side-vertex count go back to 0, but the wall count is left as it was.
TEST_F(WallsTest, ResetWallBanksKeepsTheWallCount) {
    doc.activeWallBank = 1;
    doc.numWalls = 5;
    doc.numSideVertices = 20;
    ResetWallBanks();
    EXPECT_EQ(doc.activeWallBank, 0);
    EXPECT_EQ(doc.numSideVertices, 0);
    EXPECT_EQ(doc.numWalls, 5);
}

// Gives every current wall a texture, uv and colour derived from its position in the table.
void PaintWalls() {
    // Gives each wall a TexId, uv and colour of its own, so an inherited wall shows which old wall
    // it came from.
    for (int w = 0; w < doc.numWalls; ++w) {
        MapPolygon& wall = ActiveWalls()[w];
        wall.textureState = TEXTURE_STATE_TEXTURED;
        wall.TexId = 10 + w;
        // The uv values depend on both k and w, so a copy from the wrong wall or the wrong corner
        // is caught.
        for (int k = 0; k < 4; ++k) wall.uv[k] = {0.25 * k + w, 0.5 + w};
        wall.colour[0] = static_cast<uint8_t>(w);
        wall.colour[1] = 1;
        wall.colour[2] = 2;
    }
}

// A wall's corners with a copy of its polygon, taken before the bank is reused.
struct Painted {
    WallCorners corners;
    MapPolygon wall;
};

std::vector<Painted> Snapshot() {
    std::vector<Painted> out;
    const std::vector<WallCorners> corners = CurrentWalls();
    for (int w = 0; w < doc.numWalls; ++w) out.push_back({corners[w], ActiveWalls()[w]});
    return out;
}

// Returns the first snapshot entry with exactly these corners, order included, or nullptr.
const Painted* FindAt(const std::vector<Painted>& walls, const WallCorners& corners) {
    for (const Painted& p : walls)
        if (p.corners == corners) return &p;
    return nullptr;
}

// Compares the texture state, TexId, all four uv pairs and the colour; edge flags are left out.
void ExpectInherited(const MapPolygon& now, const MapPolygon& before) {
    EXPECT_EQ(now.textureState, before.textureState);
    EXPECT_EQ(now.TexId, before.TexId);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(now.uv[k].u, before.uv[k].u);
        EXPECT_EQ(now.uv[k].v, before.uv[k].v);
    }
    for (int k = 0; k < 3; ++k) EXPECT_EQ(now.colour[k], before.colour[k]);
}

// Tile 0 low, tiles 1 and 2 higher to its east and south: walls on two edges, with a
// sloped tile to give triangles as well.
void BuildTerrace() {
    // Tile 0 is sloped at corner 2, with higher tiles east (-256) and south (-384), so walls hang
    // on two edges and include triangles.
    Tile(0, 0, 0);
    SetCorner(0, 2, -128);
    Tile(600, 0, -256);
    Tile(0, 600, -384);
}

TEST_F(WallsTest, UnchangedMapInheritsEverythingEvenInAnotherOrder) {
    BuildTerrace();
    RegenerateWalls();
    PaintWalls();
    const std::vector<Painted> before = Snapshot();
    ASSERT_GT(before.size(), 4u);

    // Same map, floor polygons in another order: the walls come out in another order.
    std::swap(doc.floors[0], doc.floors[2]);
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, static_cast<int>(before.size()));
    for (const Painted& now : Snapshot()) {
        const Painted* old = FindAt(before, now.corners);
        ASSERT_NE(old, nullptr) << Describe({now.corners});
        ExpectInherited(now.wall, old->wall);
    }
}

TEST_F(WallsTest, HeightChangeKeepsPiecesThatDidNotMoveAndTheNewQuadTakesAfterItsEdge) {
    Tile(0, 0, 0);
    Tile(600, 0, -256);
    Tile(-600, 0, -128);
    RegenerateWalls();
    PaintWalls();
    const std::vector<Painted> before = Snapshot();
    ASSERT_EQ(before.size(), 3u);

    // Raise the east tile by 128: its step grows by one quad at the top.
    for (int k = 0; k < 4; ++k) SetCorner(1, k, -384);
    RegenerateWalls();
    const std::vector<Painted> after = Snapshot();
    ASSERT_EQ(after.size(), 4u);
    int inherited = 0;
    for (const Painted& now : after) {
        const Painted* old = FindAt(before, now.corners);
        if (old) {
            ++inherited;
            ExpectInherited(now.wall, old->wall);
        } else {
            EXPECT_EQ(now.corners[0].y, -384) << "only the new top quad is new";
            // It stands on the east edge, next to the old top quad there, not on the
            // west tile's edge: it is that quad moved up a slice.
            const Painted* top =
                FindAt(before, {{600, -256, 0}, {600, -256, 600}, {600, -128, 600}, {600, -128, 0}});
            ASSERT_NE(top, nullptr);
            ExpectInherited(now.wall, top->wall);
        }
    }
    // Three walls kept their exact corners and were copied; the fourth is the one new top quad.
    EXPECT_EQ(inherited, 3);
}

TEST_F(WallsTest, InheritanceSkipsTheGenerationBeforeLastAndClearedCounts) {
    Tile(0, 0, 0);
    Tile(600, 0, -256);
    RegenerateWalls();
    PaintWalls();
    // Flatten: no walls this generation; the painted bank becomes the previous one.
    for (int k = 0; k < 4; ++k) SetCorner(1, k, 0);
    // Flattening leaves no walls, and the bank holding the painted walls becomes the previous one.
    RegenerateWalls();
    EXPECT_EQ(doc.numWalls, 0);
    // Raise again: the painted walls are two generations old and are not consulted.
    for (int k = 0; k < 4; ++k) SetCorner(1, k, -256);
    // Raising again brings the same corners back, but the painted walls are now in the bank before
    // the previous one, so the new walls come out untextured.
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, 2);
    for (int w = 0; w < 2; ++w) EXPECT_EQ(ActiveWalls()[w].textureState, TEXTURE_STATE_UNTEXTURED);

    // Counts cleared without a flip (as New does): the painted walls are not consulted.
    PaintWalls();
    // Clearing both counts without flipping banks leaves the painted data in memory, yet the
    // regeneration must not take after it.
    doc.numWalls = 0;
    doc.numSideVertices = 0;
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, 2);
    for (int w = 0; w < doc.numWalls; ++w) EXPECT_EQ(ActiveWalls()[w].textureState, TEXTURE_STATE_UNTEXTURED);
}

TEST_F(WallsTest, LoadedWallsAreInheritedByTheFirstRegeneration) {
    Tile(0, 0, 0);
    Tile(600, 0, -64);
    // What loading leaves behind: one textured wall in the active bank.
    MapPolygon& wall = ActiveWalls()[0];
    // Builds by hand the 64 step quad that regeneration would make, as a loaded file leaves it:
    // corners stored in reverse order in the active bank.
    wall = MapPolygon{};
    wall.vertexCount = 4;
    const SideVertex corners[4] = {{600, -64, 0, 0}, {600, -64, 600, 0}, {600, 64, 600, 0}, {600, 64, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        ActiveSideVertices()[3 - k] = corners[k];  // corner order plays no part
        wall.vertexIndex[k] = static_cast<uint16_t>(3 - k);
    }
    wall.textureState = TEXTURE_STATE_TEXTURED;
    wall.TexId = 42;
    doc.numWalls = 1;
    doc.numSideVertices = 4;

    // The first regeneration flips the loaded bank into the previous slot and matches the new quad
    // to it by corner positions.
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, 1);
    EXPECT_EQ(ActiveWalls()[0].textureState, TEXTURE_STATE_TEXTURED);
    EXPECT_EQ(ActiveWalls()[0].TexId, 42);
}

// Fills the previous bank with the given walls.
void SetPreviousWalls(const std::vector<WallCorners>& walls) {
    // Writes the walls into the previous bank, giving each corner the next free side-vertex slot,
    // and sets only previousNumWalls; the active bank is left alone.
    MapPolygon* prev = PreviousWalls();
    SideVertex* side = PreviousSideVertices();
    int s = 0;
    for (size_t w = 0; w < walls.size(); ++w) {
        prev[w] = MapPolygon{};
        prev[w].vertexCount = static_cast<int32_t>(walls[w].size());
        for (size_t k = 0; k < walls[w].size(); ++k) {
            side[s] = {static_cast<int16_t>(walls[w][k].x), static_cast<int16_t>(walls[w][k].y),
                       static_cast<int16_t>(walls[w][k].z), 0};
            prev[w].vertexIndex[k] = static_cast<uint16_t>(s++);
        }
    }
    doc.previousNumWalls = static_cast<int32_t>(walls.size());
}

// Walls 0 and 2 hold the same corners in opposite order, so a match on wall 0 shows that the
// search takes the first wall in table order.
TEST_F(WallsTest, FindPreviousWallMatchesCornerSetsInTableOrder) {
    SetPreviousWalls({
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{5, 5, 5}, {6, 5, 5}, {6, 6, 5}},
        {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}},
    });
    const SideVertex quadReordered[4] = {{1, 1, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    EXPECT_EQ(FindPreviousWall(quadReordered, 4), 0) << "first in table order, corner order ignored";
    const SideVertex triangleOfQuad[3] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}};
    EXPECT_EQ(FindPreviousWall(triangleOfQuad, 3), 0) << "a triangle matches a quad holding its corners";
    const SideVertex triangle[3] = {{6, 6, 5, 0}, {5, 5, 5, 0}, {6, 5, 5, 0}};
    EXPECT_EQ(FindPreviousWall(triangle, 3), 1);
    const SideVertex otherHeight[3] = {{6, 6, 5, 0}, {5, 5, 5, 0}, {6, 4, 5, 0}};
    EXPECT_EQ(FindPreviousWall(otherHeight, 3), -1) << "y is compared";
    // The fourth corner (7,7,7) is on no old wall, so the quad matches nothing, even though its
    // other three corners are wall 1's.
    const SideVertex quadOverTriangle[4] = {{6, 6, 5, 0}, {5, 5, 5, 0}, {6, 5, 5, 0}, {7, 7, 7, 0}};
    EXPECT_EQ(FindPreviousWall(quadOverTriangle, 4), -1);
    // Coincident given corners each count when the old wall has that position.
    const SideVertex degenerate[3] = {{5, 5, 5, 0}, {6, 5, 5, 0}, {5, 5, 5, 0}};
    EXPECT_EQ(FindPreviousWall(degenerate, 3), 1);
    doc.previousNumWalls = 0;
    EXPECT_EQ(FindPreviousWall(triangle, 3), -1) << "only previousNumWalls walls are searched";
}

// The old quad carries edge flags and four distinct uv pairs; the new triangle must copy all four
// uv pairs but not the flags.
TEST_F(WallsTest, TriangleInheritsAllFourUvPairsFromAQuad) {
    SetPreviousWalls({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
    MapPolygon& old = PreviousWalls()[0];
    old.textureState = TEXTURE_STATE_TEXTURED;
    old.TexId = 3;
    for (int k = 0; k < 4; ++k) old.uv[k] = {k * 0.125, k * 0.5};
    old.colour[0] = 9;
    old.edgeFlags[0] = 1;
    doc.numWalls = 0;
    doc.numSideVertices = 0;
    const SideVertex tri[3] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};
    // With both counts at 0, the emitted triangle becomes wall 0 of the active bank.
    const int32_t w = EmitWall(tri, 3);
    ASSERT_EQ(w, 0);
    const MapPolygon& now = ActiveWalls()[0];
    EXPECT_EQ(now.vertexCount, 3);
    EXPECT_EQ(now.edgeFlags[0], 0) << "edge flags are not copied";
    ExpectInherited(now, old);
}

TEST_F(WallsTest, FindNeighbourTakesTheFirstOtherPolygonInEitherDirection) {
    Tile(0, 0, 0);        // 0
    Tile(600, 0, -512);   // 1: shares x = 600
    // Adding on an occupied cell gives no new polygon, so the tile at x 600, z 600 is polygon 2.
    Tile(600, 0, -128);   // same cell: resets tile 1, no new polygon
    Tile(600, 600, 0);    // 2
    // The heights 99 and -5 match no tile; the matches below show that only x and z decide whether
    // a polygon shares the edge.
    const MapVertex a{600, 99, 0, 0}, b{600, -5, 600, 0};
    EXPECT_EQ(FindNeighbour(a, b, 0), 1);
    EXPECT_EQ(FindNeighbour(b, a, 0), 1);
    EXPECT_EQ(FindNeighbour(a, b, 1), 0);
    EXPECT_EQ(FindNeighbour(a, b, -1), 0) << "first in table order";
    const MapVertex c{600, 0, 1200, 0};
    // The edge x 600, z 600 to 1200 borders only polygon 2, so leaving polygon 2 out finds
    // nothing.
    EXPECT_EQ(FindNeighbour(b, c, 2), -1);
    EXPECT_EQ(FindNeighbour(b, c, 0), 2);
}

// Corner 1 is raised to -64. HigherCorner finds the polygon's corner at the same x and z only when
// it is strictly higher (smaller y), and IsSloped looks at corners 0 and 2 only.
TEST_F(WallsTest, HigherCornerAndIsSloped) {
    Tile(0, 0, 0);
    SetCorner(0, 1, -64);
    const MapVertex atCorner1{600, 0, 0, 0};
    ASSERT_NE(HigherCorner(0, atCorner1), nullptr);
    EXPECT_EQ(HigherCorner(0, atCorner1)->y, -64);
    EXPECT_EQ(HigherCorner(0, MapVertex{600, -64, 0, 0}), nullptr) << "strictly higher";
    EXPECT_EQ(HigherCorner(0, MapVertex{300, 100, 0, 0}), nullptr);
    EXPECT_FALSE(IsSloped(0)) << "only corners 0 and 2 are compared";
    SetCorner(0, 2, -64);
    EXPECT_TRUE(IsSloped(0));
}

TEST_F(WallsTest, OnlyTheFirstNeighbourOfAnEdgeCounts) {
    // Two polygons on the same cell east of tile 0 (as a loaded map may hold).
    Tile(0, 0, 0);
    // Polygon 2 copies polygon 1's cell with its own four vertices at -512, so two polygons cover
    // the same cell.
    Tile(600, 0, -128);
    doc.floors[2] = doc.floors[1];
    for (int k = 0; k < 4; ++k) {
        doc.vertices[8 + k] = doc.vertices[4 + k];
        doc.vertices[8 + k].y = -512;
        doc.floors[2].vertexIndex[k] = static_cast<uint16_t>(8 + k);
    }
    doc.numVertices = 12;
    doc.numFloors = 3;
    RegenerateWalls();
    // On x = 600 tile 0 sees only polygon 1 (one quad of 128, not four up to polygon 2);
    // polygons 1 and 2 find tile 0 first there and hang nothing. Polygon 1's other three
    // edges find polygon 2, 384 higher: three quads each.
    int onSharedEdge = 0;
    for (const WallCorners& w : CurrentWalls()) {
        bool all = true;
        for (const P3& p : w) all = all && p.x == 600;
        if (all) {
            ++onSharedEdge;
            EXPECT_EQ(w[0].y, -128);
        }
    }
    EXPECT_EQ(onSharedEdge, 1);
    // One quad on the shared edge, plus three quads on each of polygon 1's other three edges: 1 +
    // 3 * 3 = 10.
    EXPECT_EQ(doc.numWalls, 1 + 3 * 3);
}

TEST_F(WallsTest, CoincidentClosingTriangleTakesAfterTheFirstOldWallOnItsPositions) {
    // The closing triangle of a level sloped edge has corners A, B, A: any previous wall
    // holding A and B matches it, and the first in table order wins.
    Tile(0, 0, 0);
    SetCorner(0, 0, -128);
    Tile(600, 0, -256);
    RegenerateWalls();
    PaintWalls();
    // The second regeneration matches each new wall to the painted ones; the triangle (A, B, A)
    // matches both quads, and the test expects the quad with TexId 11.
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, 3);
    EXPECT_EQ(ActiveWalls()[0].TexId, 10);
    EXPECT_EQ(ActiveWalls()[1].TexId, 11);
    EXPECT_EQ(ActiveWalls()[2].TexId, 11) << "the quad ending at A and B comes first";
}

// A row high, low, high, ... where each low tile hangs 250 quads on each side.
void BuildDeepTrenches(int lowTiles) {
    // Heights alternate between 16000 and -16000, a step of 32000, which is 250 slices of 128 on
    // each side of a low tile. Five low tiles need 5 x 2 x 250 = 2500 quads.
    for (int t = 0; t <= 2 * lowTiles; ++t) Tile(600 * t, 0, t % 2 ? 16000 : -16000);
}

TEST_F(WallsTest, FullBankStopsAddingWallsAndWarnsOncePerRegeneration) {
    BuildDeepTrenches(5);  // needs 2500 quads
    RegenerateWalls();
    // The bank fills to MAX_WALLS quads and the side-vertex table fills with them exactly, which
    // means four side vertices per wall.
    EXPECT_EQ(doc.numWalls, MAX_WALLS);
    EXPECT_EQ(doc.numSideVertices, MAX_SIDE_VERTICES);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("2000 walls"), std::string::npos) << host.messages[0].text;
    EXPECT_FALSE(host.messages[0].hasCaption);
    EXPECT_FALSE(host.messages[0].ownedByFrame);
    EXPECT_EQ(host.messages[0].icon, ICON_WARNING);
    // The walls made are whole and the lighting covers them.
    const MapPolygon& last = ActiveWalls()[MAX_WALLS - 1];
    // The last wall is a whole quad whose fourth corner takes the last side-vertex slot.
    EXPECT_EQ(last.vertexCount, 4);
    EXPECT_EQ(last.vertexIndex[3], MAX_SIDE_VERTICES - 1);

    // A second regeneration on the same map warns again, one more message, and still stops at the
    // limit.
    RegenerateWalls();
    EXPECT_EQ(host.messages.size(), 2u) << "each regeneration warns again, once";
    EXPECT_EQ(doc.numWalls, MAX_WALLS);
}

TEST_F(WallsTest, FullSideVertexTableRefusesEvenASmallerWall) {
    // 1999 quads leave 4 side vertices; a quad then fits exactly, a further triangle not.
    doc.numWalls = 0;
    // Leaves three free side-vertex slots: a quad is refused, a triangle fills them exactly, and a
    // further triangle is refused.
    doc.numSideVertices = MAX_SIDE_VERTICES - 3;
    const SideVertex quad[4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}};
    const SideVertex tri[3] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};
    EXPECT_FALSE(AddQuadWall(quad[0], quad[1], quad[2], quad[3]));
    EXPECT_TRUE(AddTriangleWall(tri[0], tri[1], tri[2]));
    EXPECT_EQ(doc.numSideVertices, MAX_SIDE_VERTICES);
    EXPECT_FALSE(AddTriangleWall(tri[0], tri[1], tri[2]));
    // A full wall count refuses a triangle even with every side-vertex slot free.
    doc.numWalls = MAX_WALLS;
    doc.numSideVertices = 0;
    EXPECT_FALSE(AddTriangleWall(tri[0], tri[1], tri[2]));
    EXPECT_EQ(doc.numWalls, MAX_WALLS);
}

TEST_F(WallsTest, StepAtTheHeightLimitsStaysWithinSixteenBits) {
    // From 32640 to -32768 is 65408, exactly 511 slices of 128. That is below the bank limit, so
    // no warning appears, and every corner must stay within int16_t.
    Tile(0, 0, 32767 - 127);
    Tile(600, 0, -32768);
    RegenerateWalls();
    EXPECT_EQ(doc.numWalls, 511);
    EXPECT_TRUE(host.messages.empty());
    for (const WallCorners& w : CurrentWalls())
        for (const P3& p : w) EXPECT_TRUE(p.y >= -32768 && p.y <= 32767);
}

}  // namespace
