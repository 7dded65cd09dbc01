// texture_assign_test.cpp — plain and spanning texture assignment over the selection.
#include <gtest/gtest.h>

#include "document/map_document.h"
#include "document/texture_assign.h"
#include "textures/texture_library.h"

namespace {

// Each test starts from an emptied document with ten library slots, so slots 0 to 9 are valid and
// 10 is not.
class TextureAssignTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetDocument();
        TextureCount = 10;
    }

    // A floor quad with corners (x0,z0) (x1,z0) (x1,z1) (x0,z1), all at height y.
    int AddFloor(int16_t x0, int16_t z0, int16_t x1, int16_t z1, int16_t y = 0) {
        // Corners go round the quad: (x0,z0), (x1,z0), (x1,z1), (x0,z1). Each floor gets four new
        // vertices, so neighbouring floors do not share vertex slots.
        const int16_t xs[4] = {x0, x1, x1, x0};
        const int16_t zs[4] = {z0, z0, z1, z1};
        MapPolygon& floor = doc.floors[doc.numFloors];
        // The row is cleared first so nothing from an earlier use of it remains.
        floor = MapPolygon{};
        floor.vertexCount = 4;
        floor.textureState = TEXTURE_STATE_UNTEXTURED;
        floor.TexId = -1;
        for (int c = 0; c < 4; ++c) {
            doc.vertices[doc.numVertices] = MapVertex{xs[c], y, zs[c], 0};
            floor.vertexIndex[c] = static_cast<uint16_t>(doc.numVertices++);
        }
        // Returns the new floor's index.
        return doc.numFloors++;
    }

    // A wall quad through the four given corners (x, y, z each).
    int AddWall(const int16_t corners[4][3]) {
        // Walls go into the active wall table and their corners into the active side-vertex table,
        // so a wall's vertexIndex values index side vertices, not doc.vertices.
        MapPolygon& wall = ActiveWalls()[doc.numWalls];
        wall = MapPolygon{};
        wall.vertexCount = 4;
        wall.textureState = TEXTURE_STATE_UNTEXTURED;
        wall.TexId = -1;
        for (int c = 0; c < 4; ++c) {
            ActiveSideVertices()[doc.numSideVertices] =
                MapVertex{corners[c][0], corners[c][1], corners[c][2], 0};
            wall.vertexIndex[c] = static_cast<uint16_t>(doc.numSideVertices++);
        }
        return doc.numWalls++;
    }

    // An upright wall from (x0, z0) to (x1, z1) between heights top and bottom.
    int AddUprightWall(int16_t x0, int16_t z0, int16_t x1, int16_t z1, int16_t top, int16_t bottom) {
        // Corners 0 and 1 are at the top and 2 and 3 below, so the corner order matches the
        // whole-texture UVs (0,0) (1,0) (1,1) (0,1).
        const int16_t corners[4][3] = {{x0, top, z0}, {x1, top, z1}, {x1, bottom, z1}, {x0, bottom, z0}};
        return AddWall(corners);
    }

    // Appends without checking for repeats or range, so tests can build stale entries.
    void Select(int32_t kind, int32_t index) {
        doc.selection[doc.numSelected++] = SelectionEntry{kind, index};
    }

    // Checks all four UV pairs, even for a three-corner polygon.
    static void ExpectUv(const MapPolygon& polygon, const float expected[4][2]) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(static_cast<float>(polygon.uv[c].u), expected[c][0]) << "corner " << c;
            EXPECT_FLOAT_EQ(static_cast<float>(polygon.uv[c].v), expected[c][1]) << "corner " << c;
        }
    }
};

const float kWholeTexture[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST_F(TextureAssignTest, PlainGivesEverySelectedPolygonTheWholeTexture) {
    int a = AddFloor(0, 0, 600, 600);
    int b = AddFloor(600, 0, 1200, 600);
    int untouched = AddFloor(0, 600, 600, 1200);
    int wall = AddUprightWall(0, 0, 600, 0, -128, 0);
    // The triangle's fourth pair is preset to 7, 7 to show that it is overwritten too.
    doc.floors[b].vertexCount = 3; // a triangle still gets all four pairs
    doc.floors[b].uv[3] = TexCoord{7, 7};
    Select(SELECT_FLOOR, a);
    Select(SELECT_FLOOR, b);
    Select(SELECT_WALL, wall);

    // With slot 5 and spanning off, each selected polygon gets the whole texture and the textured
    // state.
    EXPECT_TRUE(AssignTexture(5, false));

    for (const MapPolygon* p : {&doc.floors[a], &doc.floors[b], &ActiveWalls()[wall]}) {
        EXPECT_EQ(p->TexId, 5);
        EXPECT_EQ(p->textureState, TEXTURE_STATE_TEXTURED);
        ExpectUv(*p, kWholeTexture);
    }
    EXPECT_EQ(doc.floors[untouched].textureState, TEXTURE_STATE_UNTEXTURED);
    EXPECT_EQ(doc.floors[untouched].TexId, -1);
}

TEST_F(TextureAssignTest, NoTextureChosenOrNothingSelectedChangesNothing) {
    int a = AddFloor(0, 0, 600, 600);
    EXPECT_FALSE(AssignTexture(3, false)); // nothing selected
    Select(SELECT_FLOOR, a);
    // A slot of -1 names no texture, spanning or not.
    EXPECT_FALSE(AssignTexture(-1, false));
    EXPECT_FALSE(AssignTexture(-1, true));
    EXPECT_FALSE(AssignTexture(10, false)); // a slot beyond the library (after a reload)
    EXPECT_FALSE(AssignTexture(10, true));
    EXPECT_EQ(doc.floors[a].textureState, TEXTURE_STATE_UNTEXTURED);
    EXPECT_EQ(doc.floors[a].TexId, -1);
}

TEST_F(TextureAssignTest, SpanningNeedsTwoSelectedPolygons) {
    int a = AddFloor(0, 0, 600, 600);
    Select(SELECT_FLOOR, a);
    // A single selected polygon gives spanning nothing to span, so the call returns false and
    // leaves the floor untextured.
    EXPECT_FALSE(AssignTexture(2, true));
    EXPECT_EQ(doc.floors[a].textureState, TEXTURE_STATE_UNTEXTURED);
    EXPECT_EQ(doc.floors[a].TexId, -1);
}

TEST_F(TextureAssignTest, SpanningTwoFloorsSideBySideMeetsAtHalf) {
    int left = AddFloor(0, 0, 600, 600);
    int right = AddFloor(600, 0, 1200, 600);
    Select(SELECT_FLOOR, right); // order of the selection does not matter
    Select(SELECT_FLOOR, left);

    // Spanning maps floor x over the selected floors' full x range to u, and z to v. So x = 600
    // over 0 to 1200 gives u = 0.5, and z from 0 to 600 gives v from 0 to 1.
    EXPECT_TRUE(AssignTexture(9, true));

    const float leftUv[4][2] = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}};
    const float rightUv[4][2] = {{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
    ExpectUv(doc.floors[left], leftUv);
    ExpectUv(doc.floors[right], rightUv);
    for (int f : {left, right}) {
        EXPECT_EQ(doc.floors[f].TexId, 9);
        EXPECT_EQ(doc.floors[f].textureState, TEXTURE_STATE_TEXTURED);
    }
}

TEST_F(TextureAssignTest, SpanningFloorsOverNegativeCoordinates) {
    // A 2 x 2 block of tiles left of and above the origin: quarters along both axes.
    int a = AddFloor(-1200, -1200, -600, -600);
    int b = AddFloor(-600, -600, 0, 0);
    Select(SELECT_FLOOR, a);
    Select(SELECT_FLOOR, b);
    // Both axes run from -1200 to 0, so x or z = -600 gives (-600 + 1200) / 1200 = 0.5.
    AssignTexture(1, true);
    const float aUv[4][2] = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
    const float bUv[4][2] = {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}};
    ExpectUv(doc.floors[a], aUv);
    ExpectUv(doc.floors[b], bUv);
}

TEST_F(TextureAssignTest, SpanningWallsRunsAlongXAndDownTheHeight) {
    // Two stacked slices of a wall along x, the upper one (smaller y) first.
    int upper = AddUprightWall(0, 0, 600, 0, -256, -128);
    int lower = AddUprightWall(0, 0, 600, 0, -128, 0);
    Select(SELECT_WALL, upper);
    Select(SELECT_WALL, lower);

    // Walls map x to u over 0 to 600 and y to v over -256 to 0, top first: y = -128 gives (-128 +
    // 256) / 256 = 0.5.
    AssignTexture(4, true);

    const float upperUv[4][2] = {{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}};
    const float lowerUv[4][2] = {{0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}};
    ExpectUv(ActiveWalls()[upper], upperUv);
    ExpectUv(ActiveWalls()[lower], lowerUv);
    EXPECT_EQ(ActiveWalls()[lower].TexId, 4);
    EXPECT_EQ(ActiveWalls()[lower].textureState, TEXTURE_STATE_TEXTURED);
}

TEST_F(TextureAssignTest, SpanningWallsInOnePlaneOfXRunsAlongZ) {
    // Two walls side by side at x = 600, facing along x.
    int first = AddUprightWall(600, 0, 600, 600, -128, 0);
    int second = AddUprightWall(600, 600, 600, 1200, -128, 0);
    Select(SELECT_WALL, first);
    Select(SELECT_WALL, second);

    // Both walls have x = 600 throughout, so u follows z over 0 to 1200 instead: z = 600 gives
    // 0.5.
    AssignTexture(2, true);

    const float firstUv[4][2] = {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}};
    const float secondUv[4][2] = {{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
    ExpectUv(ActiveWalls()[first], firstUv);
    ExpectUv(ActiveWalls()[second], secondUv);
}

TEST_F(TextureAssignTest, SpanningAFlatExtentGivesZeroOnThatAxis) {
    // Two slices of a wall of no width: every corner has the same x and the same z, so
    // u has no extent at all; v still spans the height.
    int a = AddUprightWall(600, 0, 600, 0, -128, 0);
    int b = AddUprightWall(600, 0, 600, 0, -256, -128);
    Select(SELECT_WALL, a);
    Select(SELECT_WALL, b);

    // Neither x nor z varies, so every u is 0. v still runs over -256 to 0, giving a's top 0.5 and
    // b's top 0.
    AssignTexture(6, true);

    const float aUv[4][2] = {{0, 0.5f}, {0, 0.5f}, {0, 1}, {0, 1}};
    const float bUv[4][2] = {{0, 0}, {0, 0}, {0, 0.5f}, {0, 0.5f}};
    ExpectUv(ActiveWalls()[a], aUv);
    ExpectUv(ActiveWalls()[b], bUv);
    EXPECT_EQ(ActiveWalls()[a].TexId, 6);
}

TEST_F(TextureAssignTest, SpanningAMixedSelectionTreatsEachEntryByItsKind) {
    int left = AddFloor(0, 0, 600, 600);
    int right = AddFloor(600, 0, 1200, 600);
    // The wall's x range (0..300) must not widen the floors' range, nor the floors'
    // the wall's.
    int wall = AddUprightWall(0, 0, 300, 0, -128, 0);
    int other = AddUprightWall(0, 0, 300, 0, -256, -128);
    Select(SELECT_FLOOR, left);
    Select(SELECT_WALL, wall);
    Select(SELECT_FLOOR, right);
    Select(SELECT_WALL, other);

    // Floors and walls are ranged separately. The floors span x 0 to 1200, so the right floor
    // starts at u 0.5. The walls span x 0 to 300 and y -256 to 0, so the lower wall runs u 0 to 1
    // and v 0.5 to 1.
    AssignTexture(8, true);

    const float rightUv[4][2] = {{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
    const float wallUv[4][2] = {{0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}};
    ExpectUv(doc.floors[right], rightUv);
    ExpectUv(ActiveWalls()[wall], wallUv);
    EXPECT_EQ(ActiveWalls()[wall].TexId, 8);
    EXPECT_EQ(doc.floors[left].TexId, 8);
}

TEST_F(TextureAssignTest, StaleEntriesAreSkippedWithoutTouchingOtherPolygons) {
    int a = AddFloor(0, 0, 600, 600);
    int b = AddFloor(600, 0, 1200, 600);
    // Row numFloors lies past the count, so it is not a live floor; its TexId of 77 shows whether
    // it was written.
    int spare = doc.numFloors; // a table row beyond the count
    doc.floors[spare].TexId = 77;
    Select(SELECT_FLOOR, a);
    Select(SELECT_FLOOR, spare);
    Select(SELECT_WALL, 0); // no walls exist
    Select(3, a);           // unknown kind
    Select(SELECT_FLOOR, b);

    // The spare row, the wall entry when no walls exist and the unknown kind 3 are all skipped.
    // Corner 1 of b still gets u = 1, so the range came from a and b alone.
    AssignTexture(1, true);
    EXPECT_EQ(doc.floors[spare].TexId, 77);
    EXPECT_EQ(ActiveWalls()[0].textureState, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(doc.floors[b].uv[1].u), 1.0f);

    // Plain assignment skips the same entries.
    AssignTexture(2, false);
    EXPECT_EQ(doc.floors[spare].TexId, 77);
    EXPECT_EQ(doc.floors[a].TexId, 2);
}

TEST_F(TextureAssignTest, CornersNamingMissingVerticesAreLeftAlone) {
    int a = AddFloor(0, 0, 600, 600);
    int b = AddFloor(600, 0, 1200, 600);
    // Corner 2 of b names a vertex past numVertices; its preset UV of 3, 3 shows that it is not
    // written.
    doc.floors[b].vertexIndex[2] = static_cast<uint16_t>(doc.numVertices + 5);
    doc.floors[b].uv[2] = TexCoord{3, 3};
    Select(SELECT_FLOOR, a);
    Select(SELECT_FLOOR, b);

    // The other corners still span 0 to 1200 by 0 to 600, so b's corner 1 gets u = 1 and a's
    // corner 3 gets v = 1.
    AssignTexture(1, true);
    EXPECT_EQ(doc.floors[b].uv[2].u, 3);
    EXPECT_FLOAT_EQ(static_cast<float>(doc.floors[b].uv[1].u), 1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(doc.floors[a].uv[3].v), 1.0f);
}

} // namespace
