// texture_coords_test.cpp — rotation and flips of texture coordinates over the selection.
#include <gtest/gtest.h>

#include "document/map_document.h"
#include "document/texture_coords.h"

namespace {

// Exact unit-square corners, which the corner value rules for wall triangles would match; where a
// permutation is expected, they show whether the rules ran instead.
const TexCoord kSquare[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// A quad with distinct, non-corner values so that any wrong permutation shows.
const TexCoord kOdd[4] = {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}, {0.7, 0.8}};

// Copies exactly four pairs whatever vertexCount says, so the source array must hold four, and
// triangles carry a fourth pair too.
void SetUv(MapPolygon& p, const TexCoord* uv) {
    for (int k = 0; k < 4; ++k) p.uv[k] = uv[k];
}

// Compares with exact equality, since both the permutations and the corner rules move stored
// values without arithmetic; `what` and the corner index label a failure.
void ExpectUv(const MapPolygon& p, const TexCoord* uv, const char* what) {
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p.uv[k].u, uv[k].u) << what << " corner " << k;
        EXPECT_EQ(p.uv[k].v, uv[k].v) << what << " corner " << k;
    }
}

class TextureCoordsTest : public ::testing::Test {
protected:
    // Each test starts from a reset document, so the Add helpers below fill from index 0.
    void SetUp() override { ResetDocument(); }

    // Appends at doc.numFloors and returns the index it used. Floors are made untextured, yet the
    // tests below still see them change, so orienting a floor does not wait on it being textured.
    int AddFloor(int vertexCount, const TexCoord* uv) {
        MapPolygon& p = doc.floors[doc.numFloors];
        p = MapPolygon{};
        p.vertexCount = vertexCount;
        p.textureState = TEXTURE_STATE_UNTEXTURED;
        SetUv(p, uv);
        return doc.numFloors++;
    }
    // Works like AddFloor but writes into the active wall bank, counted by doc.numWalls, and marks
    // the wall textured.
    int AddWall(int vertexCount, const TexCoord* uv) {
        MapPolygon& p = ActiveWalls()[doc.numWalls];
        p = MapPolygon{};
        p.vertexCount = vertexCount;
        p.textureState = TEXTURE_STATE_TEXTURED;
        SetUv(p, uv);
        return doc.numWalls++;
    }
    // Appends with no range check, so a test can add entries that name no polygon.
    void Select(int32_t kind, int32_t index) { doc.selection[doc.numSelected++] = {kind, index}; }
};

TEST_F(TextureCoordsTest, QuadPermutationsMoveWholePairs) {
    struct Row {
        TextureOrientation how;
        int from[4];  // new pair k comes from old pair from[k]
    } rows[] = {
        {TEXTURE_ROTATE, {1, 2, 3, 0}},
        {TEXTURE_FLIP_V, {2, 3, 0, 1}},
        {TEXTURE_FLIP_H, {1, 0, 3, 2}},
    };
    // For TEXTURE_ROTATE, from {1, 2, 3, 0} means corner 0 takes kOdd[1] = (0.3, 0.4) and corner 3
    // takes kOdd[0] = (0.1, 0.2).
    for (const Row& row : rows) {
        MapPolygon p{};
        p.vertexCount = 4;
        SetUv(p, kOdd);
        OrientPolygonTexture(p, row.how, false);
        TexCoord expected[4];
        for (int k = 0; k < 4; ++k) expected[k] = kOdd[row.from[k]];
        ExpectUv(p, expected, "permutation");
    }
}

TEST_F(TextureCoordsTest, RotateFourTimesAndFlipTwiceRestoreAFloorQuad) {
    int f = AddFloor(4, kOdd);
    Select(SELECT_FLOOR, f);
    for (int i = 0; i < 4; ++i) {
        OrientSelectedTextures(TEXTURE_ROTATE);
        if (i < 3) {
            // All four u values of kOdd differ, and one, two or three turns bring pair 1, 2 or 3
            // to corner 0, so its u must differ from the start each time.
            EXPECT_NE(doc.floors[f].uv[0].u, kOdd[0].u) << "after " << i + 1 << " turns";
        }
    }
    ExpectUv(doc.floors[f], kOdd, "four turns");
    for (TextureOrientation how : {TEXTURE_FLIP_V, TEXTURE_FLIP_H}) {
        OrientSelectedTextures(how);
        // FLIP_V brings pair 2 (u 0.5) to corner 0 and FLIP_H brings pair 1 (u 0.3), so one flip
        // always changes it and a second flip restores it.
        EXPECT_NE(doc.floors[f].uv[0].u, kOdd[0].u);
        OrientSelectedTextures(how);
        ExpectUv(doc.floors[f], kOdd, "two flips");
    }
}

// The table amounts to ROTATE taking (u, v) to (1 - v, u), FLIP_V taking u to 1 - u and FLIP_H
// taking v to 1 - v, on exact corners only; (1, 0.999) lies near a corner yet stays unchanged, so
// the match is exact.
TEST_F(TextureCoordsTest, WallTriangleCornersFollowTheValueRules) {
    struct Row {
        TextureOrientation how;
        TexCoord in, out;
    } rows[] = {
        {TEXTURE_ROTATE, {1, 1}, {0, 1}}, {TEXTURE_ROTATE, {0, 1}, {0, 0}},
        {TEXTURE_ROTATE, {0, 0}, {1, 0}}, {TEXTURE_ROTATE, {1, 0}, {1, 1}},
        {TEXTURE_FLIP_V, {1, 1}, {0, 1}}, {TEXTURE_FLIP_V, {0, 1}, {1, 1}},
        {TEXTURE_FLIP_V, {0, 0}, {1, 0}}, {TEXTURE_FLIP_V, {1, 0}, {0, 0}},
        {TEXTURE_FLIP_H, {1, 1}, {1, 0}}, {TEXTURE_FLIP_H, {0, 1}, {0, 0}},
        {TEXTURE_FLIP_H, {0, 0}, {0, 1}}, {TEXTURE_FLIP_H, {1, 0}, {1, 1}},
        // Pairs that are not unit-square corners stay as they are.
        {TEXTURE_ROTATE, {0.5, 1}, {0.5, 1}}, {TEXTURE_FLIP_V, {0.5, 1}, {0.5, 1}},
        {TEXTURE_FLIP_H, {0.5, 1}, {0.5, 1}}, {TEXTURE_ROTATE, {1, 0.999}, {1, 0.999}},
    };
    for (const Row& row : rows) {
        // The document is reset for each row so the wall is always index 0 and the selection holds
        // it alone.
        ResetDocument();
        // The rule acts per corner on corners 0-2 in place; corner 3 is never touched.
        TexCoord uv[4] = {row.in, row.in, row.in, {0.25, 0.75}};
        int w = AddWall(3, uv);
        Select(SELECT_WALL, w);
        OrientSelectedTextures(row.how);
        const MapPolygon& p = ActiveWalls()[w];
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(p.uv[k].u, row.out.u) << "in (" << row.in.u << ", " << row.in.v << ") how " << row.how;
            EXPECT_EQ(p.uv[k].v, row.out.v) << "in (" << row.in.u << ", " << row.in.v << ") how " << row.how;
        }
        EXPECT_EQ(p.uv[3].u, 0.25);
        EXPECT_EQ(p.uv[3].v, 0.75);
    }
}

// A four-corner wall and a three-corner floor get the quad permutation instead. FLIP_H swaps pairs
// 0 with 1 and 2 with 3, so the triangle's corner 0 becomes (1, 0), where the value rule would
// have made (0, 1).
TEST_F(TextureCoordsTest, WallQuadsAndFloorTrianglesArePermutedNotRuled) {
    int wallQuad = AddWall(4, kSquare);
    int floorTriangle = AddFloor(3, kSquare);
    Select(SELECT_WALL, wallQuad);
    Select(SELECT_FLOOR, floorTriangle);
    OrientSelectedTextures(TEXTURE_FLIP_H);
    const TexCoord swapped[4] = {kSquare[1], kSquare[0], kSquare[3], kSquare[2]};
    ExpectUv(ActiveWalls()[wallQuad], swapped, "wall quad");
    ExpectUv(doc.floors[floorTriangle], swapped, "floor triangle");
}

// The wall is added after switching to bank 1, so its index refers to that bank. Bank 0 gets the
// same index with the same values so that any change to the inactive bank would show.
TEST_F(TextureCoordsTest, OnlySelectedPolygonsOfTheActiveBankChange) {
    int selectedFloor = AddFloor(4, kOdd);
    int otherFloor = AddFloor(4, kOdd);
    doc.activeWallBank = 1;
    int wall = AddWall(4, kOdd);
    doc.wallBanks[0].walls[wall] = MapPolygon{};
    SetUv(doc.wallBanks[0].walls[wall], kOdd);
    Select(SELECT_FLOOR, selectedFloor);
    Select(SELECT_WALL, wall);
    OrientSelectedTextures(TEXTURE_FLIP_V);
    // FLIP_V takes corner k from pair (k + 2) mod 4.
    const TexCoord flipped[4] = {kOdd[2], kOdd[3], kOdd[0], kOdd[1]};
    ExpectUv(doc.floors[selectedFloor], flipped, "selected floor");
    ExpectUv(ActiveWalls()[wall], flipped, "active bank wall");
    ExpectUv(doc.floors[otherFloor], kOdd, "unselected floor");
    ExpectUv(doc.wallBanks[0].walls[wall], kOdd, "inactive bank wall");
}

// The entries at numFloors, at -1, and for a wall while numWalls is 0 all name no polygon; none of
// them changes anything, and the one floor, left unselected, keeps its values.
TEST_F(TextureCoordsTest, EntriesNamingNoPolygonAreSkipped) {
    int f = AddFloor(4, kOdd);
    Select(SELECT_FLOOR, doc.numFloors);  // one past the table's end
    Select(SELECT_WALL, 0);               // no walls exist
    Select(SELECT_FLOOR, -1);
    OrientSelectedTextures(TEXTURE_ROTATE);
    ExpectUv(doc.floors[f], kOdd, "unselected floor");
    // Wall slot 0 lies past numWalls; its u still being 0 shows that the out-of-range entry wrote
    // nothing there.
    EXPECT_EQ(ActiveWalls()[0].uv[0].u, 0.0);
}

}  // namespace
