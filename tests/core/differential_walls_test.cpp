// differential_walls_test.cpp — the indexed wall generation, edge flags and searches
// against the plain scans they replace, on many random maps: overlapping tiles, edges
// shared by three polygons, sloped and partly shared corners, triangles, corner indices
// outside the vertex table and maps whose walls overflow the bank.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/edge_flags.h"
#include "document/edge_index.h"
#include "document/walls.h"
#include "tests/support/recording_host.h"

namespace {

// Heights that give steps of one or several slices, remainders and slopes.
const int16_t HEIGHTS[] = {0, 0, 0, -64, -128, -128, -192, -256, -100, 64, -640, -1280};

int16_t RandomHeight(std::mt19937& rng, bool tall) {
    const int16_t h = HEIGHTS[rng() % (sizeof HEIGHTS / sizeof HEIGHTS[0])];
    return tall ? static_cast<int16_t>(h * 16) : h;
}

// Fills the document with a random map on a small grid so that edges meet often.
// `tall` makes height differences large enough to fill the wall bank.
void BuildRandomMap(std::mt19937& rng, bool tall) {
    ResetDocument();
    const int side = 3 + static_cast<int>(rng() % 5);
    const int tiles = 1 + static_cast<int>(rng() % (side * side * 2));
    for (int t = 0; t < tiles && doc.numFloors < MAX_FLOORS && doc.numVertices + 4 <= MAX_VERTICES; ++t) {
        const int cx = static_cast<int>(rng() % side), cz = static_cast<int>(rng() % side);
        // Most tiles sit on the grid; some are shifted by half a tile.
        const int shift = rng() % 8 == 0 ? TILESIZE / 2 : 0;
        const int x = cx * TILESIZE + shift, z = cz * TILESIZE;
        const int xs[4] = {x, x + TILESIZE, x + TILESIZE, x};
        const int zs[4] = {z, z, z + TILESIZE, z + TILESIZE};
        MapPolygon& poly = doc.floors[doc.numFloors];
        std::memset(&poly, 0, sizeof poly);
        const bool flat = rng() % 3 != 0;
        const int16_t level = RandomHeight(rng, tall);
        for (int k = 0; k < 4; ++k) {
            // Now and then a corner reuses a vertex record of an earlier tile.
            if (doc.numVertices > 0 && rng() % 10 == 0) {
                poly.vertexIndex[k] = static_cast<uint16_t>(rng() % doc.numVertices);
                continue;
            }
            MapVertex& v = doc.vertices[doc.numVertices];
            v = {static_cast<int16_t>(xs[k]), flat ? level : RandomHeight(rng, tall), static_cast<int16_t>(zs[k]),
                 static_cast<int16_t>(rng() % 3)};
            poly.vertexIndex[k] = static_cast<uint16_t>(doc.numVertices++);
        }
        poly.vertexCount = rng() % 15 == 0 ? 3 : 4;
        if (rng() % 40 == 0) poly.vertexIndex[rng() % 4] = static_cast<uint16_t>(MAX_VERTICES + rng() % 100);
        poly.textureState = TEXTURE_STATE_UNTEXTURED;
        doc.numFloors += 1;
        // Overlapping copies: the same cell again, so an edge is shared by three polygons.
        if (rng() % 6 == 0 && doc.numFloors < MAX_FLOORS) {
            doc.floors[doc.numFloors] = poly;
            doc.numFloors += 1;
        }
    }
}

// Textures some walls and moves some floor corners, as editing between generations does;
// with `shiftAll`, every corner moves by it as well (no wall lies where a wall lay).
void EditBetweenGenerations(std::mt19937& rng, int shiftAll = 0) {
    MapPolygon* walls = ActiveWalls();
    for (int w = 0; w < doc.numWalls; ++w) {
        if (rng() % 2) continue;
        walls[w].textureState = TEXTURE_STATE_TEXTURED;
        walls[w].TexId = static_cast<int32_t>(rng() % 7);
        walls[w].uv[rng() % 4] = {0.25 * (rng() % 5), 0.5};
    }
    for (int v = 0; v < doc.numVertices; ++v)
        if (rng() % 5 == 0) doc.vertices[v].y = static_cast<int16_t>(doc.vertices[v].y - 64 * (1 + rng() % 3));
    for (int v = 0; v < doc.numVertices; ++v)
        doc.vertices[v].y = static_cast<int16_t>(doc.vertices[v].y + shiftAll);
}

// Runs two generations with an edit between them and refreshes the edge flags, all
// with the indexed or all with the plain-scan versions. The messages shown are returned.
std::vector<std::string> RunEditingSession(unsigned seed, bool indexed, int shiftAll) {
    ScopedRecordingHost host;
    std::mt19937 rng(seed);
    SeedRandom(seed);
    indexed ? RegenerateWalls() : RegenerateWallsLiteral();
    EditBetweenGenerations(rng, shiftAll);
    indexed ? RegenerateWalls() : RegenerateWallsLiteral();
    indexed ? RefreshEdgeFlags() : RefreshEdgeFlagsLiteral();
    std::vector<std::string> texts;
    for (const RecordedMessage& m : host.messages) texts.push_back(m.text);
    return texts;
}

// Offset of the first byte where two documents differ, or -1.
long FirstDifference(const MapDocument& a, const MapDocument& b) {
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    for (size_t i = 0; i < sizeof(MapDocument); ++i)
        if (pa[i] != pb[i]) return static_cast<long>(i);
    return -1;
}

class DifferentialWallsTest : public ::testing::Test {
protected:
    std::unique_ptr<MapDocument> start = std::make_unique<MapDocument>();
    std::unique_ptr<MapDocument> literal = std::make_unique<MapDocument>();

    // Builds the random map of `seed`, runs the session both ways from the same start
    // and expects byte-identical documents and the same messages. True when the
    // session warned that the wall bank was full.
    bool ExpectSameSession(unsigned seed, bool tall, int shiftAll = 0) {
        std::mt19937 rng(seed);
        BuildRandomMap(rng, tall);
        std::memcpy(start.get(), &doc, sizeof doc);
        const std::vector<std::string> literalMessages = RunEditingSession(seed, false, shiftAll);
        std::memcpy(literal.get(), &doc, sizeof doc);
        const int literalWalls = doc.numWalls;
        std::memcpy(&doc, start.get(), sizeof doc);
        const std::vector<std::string> indexedMessages = RunEditingSession(seed, true, shiftAll);
        EXPECT_EQ(FirstDifference(doc, *literal), -1)
            << "seed " << seed << ": " << doc.numFloors << " floors, walls " << doc.numWalls << " vs "
            << literalWalls;
        EXPECT_EQ(indexedMessages, literalMessages) << "seed " << seed;
        return !literalMessages.empty();
    }
};

TEST_F(DifferentialWallsTest, RandomMapsGiveIdenticalTables) {
    for (unsigned seed = 1; seed <= 300; ++seed) ExpectSameSession(seed, false);
}

// The whole map moved up or down by half a slice, a slice or several: every wall takes
// after a previous wall on its edge.
TEST_F(DifferentialWallsTest, WholeMapMovesGiveIdenticalTables) {
    const int shifts[] = {-64, 64, -128, 192, -640};
    int textured = 0;
    for (unsigned seed = 3000; seed < 3100; ++seed) {
        ExpectSameSession(seed, false, shifts[seed % 5]);
        for (int w = 0; w < doc.numWalls; ++w)
            textured += ActiveWalls()[w].textureState == TEXTURE_STATE_TEXTURED;
    }
    // Tall stacks moved by a few slices or by more than their height.
    for (unsigned seed = 3100; seed < 3110; ++seed)
        ExpectSameSession(seed, true, seed % 2 ? -640 : 8192);
    EXPECT_GT(textured, 0) << "the moved walls should take the textures of walls on their edges";
}

// Walls as a damaged map file may hold them (any corner count, corner indices past the
// table, corners on one ground point or on three): the next regeneration reads them as
// the previous walls and stays within the tables, both ways alike.
TEST_F(DifferentialWallsTest, LoadedOddWallsGiveIdenticalTables) {
    const int16_t counts[] = {-1, 0, 1, 2, 3, 3, 4, 4, 4, 5, 9};
    for (unsigned seed = 4000; seed < 4060; ++seed) {
        std::mt19937 rng(seed);
        BuildRandomMap(rng, false);
        {
            ScopedRecordingHost host;
            RegenerateWalls();
        }
        MapPolygon* walls = ActiveWalls();
        SideVertex* side = ActiveSideVertices();
        doc.numSideVertices = MAX_SIDE_VERTICES;
        for (int v = 0; v < MAX_SIDE_VERTICES; ++v)
            if (rng() % 4 == 0)
                side[v] = {static_cast<int16_t>(TILESIZE * (rng() % 6)),
                           static_cast<int16_t>(-64 * (rng() % 8)),
                           static_cast<int16_t>(TILESIZE * (rng() % 6)), 0};
        doc.numWalls = 1 + static_cast<int>(rng() % 300);
        for (int w = 0; w < doc.numWalls; ++w) {
            MapPolygon& wall = walls[w];
            wall.vertexCount = counts[rng() % (sizeof counts / sizeof counts[0])];
            for (int k = 0; k < 4; ++k)
                wall.vertexIndex[k] = static_cast<uint16_t>(rng() % 9 == 0 ? MAX_SIDE_VERTICES + rng() % 50
                                                                           : rng() % MAX_SIDE_VERTICES);
            wall.textureState = TEXTURE_STATE_TEXTURED;
            wall.TexId = static_cast<int32_t>(rng() % 5);
            for (int k = 0; k < 4; ++k)
                wall.uv[k] = {0.1 * (rng() % 11), 0.1 * (rng() % 11)};
        }
        for (int v = 0; v < doc.numVertices; ++v)
            if (rng() % 3 == 0) doc.vertices[v].y = static_cast<int16_t>(doc.vertices[v].y - 64);
        std::memcpy(start.get(), &doc, sizeof doc);
        {
            ScopedRecordingHost host;
            SeedRandom(seed);
            RegenerateWallsLiteral();
        }
        std::memcpy(literal.get(), &doc, sizeof doc);
        std::memcpy(&doc, start.get(), sizeof doc);
        {
            ScopedRecordingHost host;
            SeedRandom(seed);
            RegenerateWalls();
        }
        EXPECT_EQ(FirstDifference(doc, *literal), -1) << "seed " << seed;
    }
}

TEST_F(DifferentialWallsTest, MapsFillingTheWallBankGiveIdenticalTables) {
    int overflowing = 0;
    for (unsigned seed = 1000; seed < 1040; ++seed)
        if (ExpectSameSession(seed, true)) ++overflowing;
    EXPECT_GT(overflowing, 0) << "the tall maps should reach the capacity of the wall bank";
}

// The searches one by one, over every edge and every previous wall of random maps.
TEST_F(DifferentialWallsTest, IndexedSearchesAnswerAsThePlainScans) {
    for (unsigned seed = 2000; seed < 2060; ++seed) {
        ScopedRecordingHost host;
        std::mt19937 rng(seed);
        BuildRandomMap(rng, false);
        SeedRandom(seed);
        RegenerateWallsLiteral();
        EditBetweenGenerations(rng);
        // Make the current walls the previous generation, as a regeneration would.
        doc.previousNumWalls = doc.numWalls;
        doc.activeWallBank = 1 - doc.activeWallBank;

        KeyIndex edges, previous;
        BuildFloorEdgeIndex(edges);
        BuildPreviousWallIndex(previous);
        for (int32_t i = 0; i < doc.numFloors; ++i) {
            for (int k = 0; k < PolygonCornerCount(doc.floors[i]); ++k) {
                EXPECT_EQ(ClassifyFloorEdgeIndexed(edges, i, k), ClassifyFloorEdge(i, k)) << seed << " " << i;
                const MapVertex *a, *b;
                if (!FloorEdge(doc.floors[i], k, &a, &b)) continue;
                for (int32_t self : {i, -1, static_cast<int32_t>(rng() % doc.numFloors)})
                    EXPECT_EQ(FindNeighbourIndexed(edges, *a, *b, self), FindNeighbourLiteral(*a, *b, self))
                        << "seed " << seed << " floor " << i << " edge " << k << " self " << self;
            }
        }
        const MapPolygon* walls = PreviousWalls();
        const SideVertex* side = PreviousSideVertices();
        for (int32_t w = 0; w < doc.previousNumWalls; ++w) {
            // The wall's own corners, shuffled, a triangle out of a quad, and one corner moved.
            SideVertex corners[4];
            const int n = walls[w].vertexCount;
            for (int c = 0; c < n; ++c) corners[c] = side[walls[w].vertexIndex[c]];
            std::shuffle(corners, corners + n, rng);
            EXPECT_EQ(FindPreviousWallIndexed(previous, corners, n), FindPreviousWallLiteral(corners, n)) << seed;
            EXPECT_EQ(FindPreviousWallIndexed(previous, corners, 3), FindPreviousWallLiteral(corners, 3)) << seed;
            corners[rng() % n].y += 64;
            EXPECT_EQ(FindPreviousWallIndexed(previous, corners, n), FindPreviousWallLiteral(corners, n)) << seed;
            corners[0] = corners[1];  // a corner given twice
            EXPECT_EQ(FindPreviousWallIndexed(previous, corners, n), FindPreviousWallLiteral(corners, n)) << seed;
        }
    }
}

}  // namespace
