// floors_test.cpp — adding floor tiles, finding a tile by its corners, table limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/floors.h"
#include "document/map_document.h"
#include "tests/support/recording_host.h"

namespace {

// Narrows each coordinate to int16_t and leaves the fourth field zero.
MapVertex V(int x, int y, int z) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0};
}

class FloorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDocument();
        // A fixed seed makes the random tile colours repeat from run to run.
        SeedRandom(3);
    }
    ScopedRecordingHost host;
};

TEST_F(FloorsTest, FirstTileOnAnEmptyMap) {
    // The given point is the tile's smallest corner. The other three follow at +600 in x, then +x
    // +z, then +z, as the want table lays out.
    EXPECT_EQ(AddFloorTile(V(-600, 64, 1200)), 0);
    EXPECT_EQ(doc.numFloors, 1);
    EXPECT_EQ(doc.numVertices, 4);
    const MapPolygon& p = doc.floors[0];
    EXPECT_EQ(p.vertexCount, 4);
    const MapVertex want[4] = {V(-600, 64, 1200), V(0, 64, 1200), V(0, 64, 1800), V(-600, 64, 1800)};
    const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(p.vertexIndex[k], k);
        EXPECT_EQ(std::memcmp(&doc.vertices[k], &want[k], sizeof(MapVertex)), 0);
        EXPECT_EQ(p.edgeFlags[k], 1);
        EXPECT_EQ(p.uv[k].u, uv[k][0]);
        EXPECT_EQ(p.uv[k].v, uv[k][1]);
    }
    EXPECT_EQ(p.textureState, TEXTURE_STATE_UNTEXTURED);
    // Adding a tile marks the edge flags as needing a refresh.
    EXPECT_EQ(doc.edgeFlagsDirty, 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FloorsTest, ColoursAreRandomWithin128To254) {
    int low = 255, high = 0;
    bool differ = false;
    for (int t = 0; t < 300; ++t) {
        // The 300 tiles fill a 20 x 15 grid of distinct cells, so each call makes a new tile at
        // index t.
        AddFloorTile(V(600 * (t % 20), 0, 600 * (t / 20)));
        const MapPolygon& p = doc.floors[t];
        for (uint8_t c : p.colour) {
            low = c < low ? c : low;
            high = c > high ? c : high;
        }
        // Checks that the colour components are not always equal, so they are drawn separately.
        differ = differ || p.colour[0] != p.colour[1];
    }
    EXPECT_GE(low, 128);
    EXPECT_LE(high, 254);
    EXPECT_TRUE(differ);
}

TEST_F(FloorsTest, ExistingCellIsFlattenedAndResetNotDuplicated) {
    AddFloorTile(V(0, 0, 0));
    AddFloorTile(V(600, 0, 0));
    MapPolygon& p = doc.floors[1];
    // Make the existing tile sloped, textured, with its own uv and a colour no tile gets.
    doc.vertices[p.vertexIndex[2]].y = -320;
    doc.vertices[p.vertexIndex[0]].reserved = 5;
    p.textureState = TEXTURE_STATE_TEXTURED;
    p.TexId = 17;
    p.uv[2] = {0.5, 0.25};
    // A colour of 0 is one AddFloorTile never gives, so every component reading 128 or more
    // afterwards proves the tile was recoloured.
    p.colour[0] = p.colour[1] = p.colour[2] = 0;
    p.edgeFlags[1] = 0;
    doc.edgeFlagsDirty = 0;

    // Adding at an existing cell returns that tile's index and adds no vertices: 8 is still two
    // tiles of four. All its corners are set to the new height.
    EXPECT_EQ(AddFloorTile(V(600, -192, 0)), 1);
    EXPECT_EQ(doc.numFloors, 2);
    EXPECT_EQ(doc.numVertices, 8);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(doc.vertices[p.vertexIndex[k]].y, -192);
    EXPECT_EQ(doc.vertices[p.vertexIndex[2]].x, 1200);
    EXPECT_EQ(doc.vertices[p.vertexIndex[2]].z, 600);
    EXPECT_EQ(p.textureState, TEXTURE_STATE_UNTEXTURED);
    // The reset clears the texture state and colour but keeps TexId, uv and edge flags.
    EXPECT_EQ(p.TexId, 17);
    EXPECT_EQ(p.uv[2].u, 0.5);
    EXPECT_EQ(p.edgeFlags[1], 0);
    for (uint8_t c : p.colour) EXPECT_GE(c, 128);
    EXPECT_EQ(doc.edgeFlagsDirty, 1);
    // The neighbour's touching corners did not move.
    EXPECT_EQ(doc.vertices[doc.floors[0].vertexIndex[1]].y, 0);
}

TEST_F(FloorsTest, ShiftedOverlappingCellIsANewTile) {
    AddFloorTile(V(0, 0, 0));
    // An offset of 300 is not the same cell, so it becomes a new tile, even though it overlaps
    // tile 0.
    EXPECT_EQ(AddFloorTile(V(300, 0, 0)), 1);
    EXPECT_EQ(AddFloorTile(V(0, 0, 600)), 2);
    EXPECT_EQ(doc.numFloors, 3);
    EXPECT_EQ(doc.numVertices, 12);
}

TEST_F(FloorsTest, FindFloorAtComparesOnlyXAndZ) {
    AddFloorTile(V(0, 0, 0));
    AddFloorTile(V(600, 0, 0));
    const MapVertex cell1[4] = {V(1200, 99, 600), V(600, -5, 0), V(600, 0, 600), V(1200, 0, 0)};
    EXPECT_EQ(FindFloorAt(cell1, 4), 1) << "any heights, any order";
    const MapVertex shared[2] = {V(600, 0, 0), V(600, 0, 600)};
    EXPECT_EQ(FindFloorAt(shared, 2), 0) << "first in table order";
    // The last corner is at z 1200, so no tile has all four points.
    const MapVertex half[4] = {V(0, 0, 0), V(600, 0, 0), V(600, 0, 600), V(0, 0, 1200)};
    EXPECT_EQ(FindFloorAt(half, 4), -1);
    // With no points, the first polygon matches.
    EXPECT_EQ(FindFloorAt(half, 0), 0) << "no points: every polygon qualifies";
    doc.numFloors = 0;
    EXPECT_EQ(FindFloorAt(shared, 2), -1);
}

struct LimitCase {
    const char* name;
    int numVertices;
    int numFloors;
    std::vector<std::string> warnings;
};

TEST_F(FloorsTest, FullTablesWarnAndWriteNothing) {
    const std::string verts = "Verts list dangerously close to overflowing!!";
    const std::string polys = "Polys list dangerously close to overflowing!!";
    const LimitCase cases[] = {
        {"three vertex slots left", MAX_VERTICES - 3, 10, {verts}},
        {"floor table full", 40, MAX_FLOORS, {polys}},
        {"both full, vertices first", MAX_VERTICES, MAX_FLOORS, {verts, polys}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDocument();
        host.Clear();
        doc.numVertices = c.numVertices;
        doc.numFloors = c.numFloors;
        // Sentinels in every slot a write beyond the count would touch.
        const MapVertex sentinel = V(-1, -1, -1);
        for (int i = c.numVertices; i < MAX_VERTICES; ++i) doc.vertices[i] = sentinel;
        // Sentinels in the unused vertex slots and the next floor slot show any write past the
        // counts.
        if (c.numFloors < MAX_FLOORS) doc.floors[c.numFloors].vertexCount = 99;
        // The first wall's vertex index must not change either.
        const uint16_t firstWallIndex = doc.wallBanks[0].walls[0].vertexIndex[0];

        // A rectangle of three cells: each is refused the same way.
        for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(AddFloorTile(V(600 * cell, 0, 9000)), -1);
        // Each refused cell gives one warning per full table, vertices first. Three slots left are
        // fewer than the four corners a tile needs.
        ASSERT_EQ(host.messages.size(), 3 * c.warnings.size());
        for (size_t m = 0; m < host.messages.size(); ++m) {
            EXPECT_EQ(host.messages[m].text, c.warnings[m % c.warnings.size()]);
            EXPECT_FALSE(host.messages[m].hasCaption);
            EXPECT_FALSE(host.messages[m].ownedByFrame);
            EXPECT_EQ(host.messages[m].icon, ICON_WARNING);
            EXPECT_EQ(host.messages[m].buttons, BUTTONS_OK);
        }
        EXPECT_EQ(doc.numVertices, c.numVertices);
        EXPECT_EQ(doc.numFloors, c.numFloors);
        for (int i = c.numVertices; i < MAX_VERTICES; ++i) ASSERT_EQ(doc.vertices[i].x, -1);
        if (c.numFloors < MAX_FLOORS) {
            EXPECT_EQ(doc.floors[c.numFloors].vertexCount, 99);
        }
        EXPECT_EQ(doc.wallBanks[0].walls[0].vertexIndex[0], firstWallIndex);
    }
}

TEST_F(FloorsTest, ExistingTileIsStillResetWhenTablesAreFull) {
    AddFloorTile(V(0, 0, 0));
    doc.numVertices = MAX_VERTICES;
    // An existing cell is still reset when the vertex table is full, but the one warning is still
    // shown.
    EXPECT_EQ(AddFloorTile(V(0, -64, 0)), 0);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(doc.vertices[0].y, -64);
    EXPECT_EQ(doc.numFloors, 1);
}

TEST_F(FloorsTest, TileWhoseFarCornersLeaveTheSixteenBitWorldIsRefused) {
    // 32767 - 599 + 600 = 32768 is past int16_t, so the far corner cannot be stored: the tile is
    // refused with a beep.
    EXPECT_EQ(AddFloorTile(V(32767 - 599, 0, 0)), -1);
    EXPECT_EQ(AddFloorTile(V(0, 0, 32767 - 599)), -1);
    EXPECT_EQ(doc.numFloors, 0);
    EXPECT_EQ(doc.numVertices, 0);
    EXPECT_EQ(host.beeps.size(), 2u);
    // 32767 - 600 + 600 = 32767 fits exactly, and z -32768 + 600 = -32168. vertices[2] is the +x
    // +z corner.
    EXPECT_EQ(AddFloorTile(V(32767 - 600, 0, -32768)), 0);
    EXPECT_EQ(doc.vertices[2].x, 32767);
    EXPECT_EQ(doc.vertices[2].z, -32768 + 600);
}

}  // namespace
