// texture_span_test.cpp — spans with repeats over floors and wall runs, stacks fitted,
// placement in texels, and the exported texels they give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "document/edge_flags.h"
#include "document/floor_edges.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/selection.h"
#include "document/texture_span.h"
#include "document/undo_history.h"
#include "document/wall_runs.h"
#include "document/walls.h"
#include "export/psx_export.h"
#include "tests/support/exported_texels.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_library.h"

namespace {

class TextureSpanTest : public ::testing::Test {
  protected:
    ScopedRecordingHost host;
    TempDir dir;

    void SetUp() override {
        ResetDocument();
        SeedRandom(3);
        TextureCount = 0;
        AddTexture("stone.tim", 64, 64);
        AddTexture("tall.tim", 64, 128);
        SetTextureDirectory("/levels/tims/");
    }
    void TearDown() override { TextureCount = 0; }

    int AddTexture(const char* name, int w, int h) {
        TextureSlot& s = Textures[TextureCount];
        s = TextureSlot{};
        s.p = {int16_t(320 + 64 * TextureCount), 0, int16_t(w), int16_t(h)};
        s.ClutRect = {0, 480, 16, 1};
        s.TimFlags = 0;
        std::snprintf(s.FileName, sizeof s.FileName, "%s", name);
        s.TexId = TextureCount;
        return TextureCount++;
    }

    // Tiles over cells x0..x1 × z0..z1 at height y (floor corner order of the editor).
    static void Tiles(int x0, int z0, int x1, int z1, int y) {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                AddFloorTile(MapVertex{int16_t(x * TILESIZE), int16_t(y), int16_t(z * TILESIZE), 0});
        RefreshEdgeFlags();
        undoHistory.Reset(); // the fixture is no step of its own
    }

    // Selects the floors whose least corner lies in cells x0..x1 × z0..z1.
    static void SelectCells(int x0, int z0, int x1, int z1) {
        doc.numSelected = 0;
        for (int f = 0; f < doc.numFloors; ++f) {
            const MapVertex& c = doc.vertices[doc.floors[f].vertexIndex[0]];
            const int cx = c.x / TILESIZE, cz = c.z / TILESIZE;
            if (cx >= x0 && cx <= x1 && cz >= z0 && cz <= z1)
                doc.selection[doc.numSelected++] = SelectionEntry{SELECT_FLOOR, f};
        }
    }

    // Every polygon textured (texture 0, whole), so that the export goes ahead.
    static void TextureEverythingElse() {
        for (int f = 0; f < doc.numFloors; ++f)
            if (doc.floors[f].textureState != TEXTURE_STATE_TEXTURED) {
                doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
                doc.floors[f].TexId = 0;
            }
        for (int w = 0; w < doc.numWalls; ++w)
            if (ActiveWalls()[w].textureState != TEXTURE_STATE_TEXTURED) {
                ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
                ActiveWalls()[w].TexId = 0;
            }
    }

    std::vector<ExportedPolygon> Export() {
        TextureEverythingElse();
        const std::string path = dir.File("level.psx");
        EXPECT_TRUE(ExportPsx(path.c_str()));
        return ReadExportedPolygons(ReadBytes(path));
    }

    // The first floor whose least corner is cell (x, z).
    static int FloorAt(int x, int z) {
        for (int f = 0; f < doc.numFloors; ++f) {
            const MapVertex& c = doc.vertices[doc.floors[f].vertexIndex[0]];
            if (c.x == x * TILESIZE && c.z == z * TILESIZE) return f;
        }
        return -1;
    }

    // Every wall of the map selected, in table order.
    static void SelectAllWallsOfMap() {
        doc.numSelected = 0;
        for (int w = 0; w < doc.numWalls; ++w)
            doc.selection[doc.numSelected++] = SelectionEntry{SELECT_WALL, w};
    }
};

TEST(SnapToTexelTest, EveryValueExportsExactlyTheTexelItNames) {
    const int sizes[] = {2, 3, 7, 64, 100, 128, 255, 256, 1024};
    for (int size : sizes) {
        for (int d = 1; d <= 12; ++d) {
            for (int k = 0; k <= d; ++k) {
                const double f = double(k) / d;
                const double snapped = SnapToTexel(f, size);
                const int wanted = int(std::floor(f * (size - 1) + 1e-6));
                EXPECT_EQ(int((size - 1) * snapped), wanted)
                    << "size " << size << " fraction " << k << "/" << d;
                EXPECT_GE(snapped, 0.0);
                EXPECT_LE(snapped, 1.0);
                // Snapping is idempotent: a stored value stays where it is.
                EXPECT_EQ(SnapToTexel(snapped, size), snapped);
            }
        }
    }
    EXPECT_EQ(SnapToTexel(-0.5, 64), 0.0);
    EXPECT_EQ(SnapToTexel(1.5, 64), 1.0);
}

TEST_F(TextureSpanTest, FloorSpansExportTheirTexelColumns) {
    struct Case {
        const char* name;
        SpanOptions options;
        int cellX; // the tile looked at, in the 4 × 4 block
        int cellZ;
        std::pair<int, int> u, v; // its exported texel ranges
    };
    SpanOptions once;
    SpanOptions mirrored;
    mirrored.mirror = true;
    SpanOptions halfTurn;
    halfTurn.quarterTurns = 2;
    SpanOptions quarterTurn;
    quarterTurn.quarterTurns = 1;
    SpanOptions atlas;
    atlas.atlasColumns = 2, atlas.atlasRows = 2, atlas.atlasColumn = 1, atlas.atlasRow = 0;
    SpanOptions everyTwo;
    everyTwo.repeatTiles = 2, everyTwo.repeatTilesZ = 2;
    const Case cases[] = {
        {"once, first column", once, 0, 0, {0, 15}, {0, 15}},
        {"once, second column", once, 1, 0, {15, 31}, {0, 15}},
        {"once, third column", once, 2, 3, {31, 47}, {47, 63}},
        {"once, last column", once, 3, 3, {47, 63}, {47, 63}},
        {"mirrored", mirrored, 0, 0, {47, 63}, {0, 15}},
        {"half turn", halfTurn, 0, 0, {47, 63}, {47, 63}},
        {"quarter turn: u follows z", quarterTurn, 0, 1, {15, 31}, {47, 63}},
        {"atlas cell right top of 2 × 2", atlas, 3, 3, {55, 63}, {23, 31}},
        {"every 2 × 2", everyTwo, 3, 2, {31, 63}, {0, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDocument();
        Tiles(0, 0, 3, 3, 0);
        SelectAllFloors();
        ASSERT_TRUE(EditSpanTexture(0, c.options));
        const int f = FloorAt(c.cellX, c.cellZ);
        ASSERT_GE(f, 0);
        const std::vector<ExportedPolygon> polygons = Export();
        EXPECT_EQ(TexelRange(polygons[f], false), c.u);
        EXPECT_EQ(TexelRange(polygons[f], true), c.v);
        int shared = 0;
        // Inside one repeat neighbours agree on their shared edges.
        if (c.options.repeatTiles == 0) {
            EXPECT_EQ(UnequalSharedEdges(polygons, 0, false, &shared), 0);
            EXPECT_GT(shared, 0);
        }
    }
}

TEST_F(TextureSpanTest, WorldGridRepeatsContinueIntoTheNextSelection) {
    // A 6 × 4 room at cells 1..6 × 0..3 and a strip beside it at 7..8.
    Tiles(1, 0, 8, 3, 0);
    SpanOptions grid;
    grid.repeatTiles = 2, grid.repeatTilesZ = 2, grid.worldGrid = true;
    SelectCells(1, 0, 6, 3);
    ASSERT_TRUE(EditSpanTexture(0, grid));
    SelectCells(7, 0, 8, 3);
    ASSERT_TRUE(EditSpanTexture(0, grid));
    const std::vector<ExportedPolygon> polygons = Export();
    for (int x = 1; x <= 8; ++x) {
        for (int z = 0; z <= 3; ++z) {
            SCOPED_TRACE("cell " + std::to_string(x) + ", " + std::to_string(z));
            const ExportedPolygon& p = polygons[FloorAt(x, z)];
            const std::pair<int, int> halves[2] = {{0, 31}, {31, 63}};
            EXPECT_EQ(TexelRange(p, false), halves[x % 2]);
            EXPECT_EQ(TexelRange(p, true), halves[z % 2]);
        }
    }
    // The edge at x = 4200 lies inside a repeat: both sides give texel 31.
    const ExportedPolygon& left = polygons[FloorAt(6, 1)];
    const ExportedPolygon& right = polygons[FloorAt(7, 1)];
    int seen = 0;
    for (const ExportedCorner& c : left) {
        if (c.x != 7 * TILESIZE) continue;
        const ExportedCorner* other = CornerAt(right, c);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->u, c.u);
        EXPECT_EQ(other->v, c.v);
        EXPECT_EQ(c.u, 31);
        ++seen;
    }
    EXPECT_EQ(seen, 2);
}

// Wall shapes: a raised block over some cells with lower tiles on some sides.
struct WallShape {
    const char* name;
    std::vector<std::array<int, 5>> tiles; // x0, z0, x1, z1, y
    int walls;                             // walls of the run
};

// Two walls along x = 2400, then round the corner four along z = 0.
const WallShape L_OF_SIX{"L of six", {{0, 0, 3, 1, -128}, {0, -1, 4, -1, 0}, {4, 0, 4, 1, 0}}, 6};
const WallShape RING_OF_EIGHT{
    "ring of eight round a 2 × 2 block",
    {{0, 0, 1, 1, -128}, {-1, -1, 2, -1, 0}, {-1, 2, 2, 2, 0}, {-1, 0, -1, 1, 0}, {2, 0, 2, 1, 0}},
    8};
const WallShape INSIDE_CORNER{"a pit's three sides", {{0, 0, 2, 1, -128}, {1, 1, 1, 1, 0}}, 3};

void BuildShape(const WallShape& shape) {
    ResetDocument();
    for (const auto& t : shape.tiles)
        for (int x = t[0]; x <= t[2]; ++x)
            for (int z = t[1]; z <= t[3]; ++z)
                AddFloorTile(MapVertex{int16_t(x * TILESIZE), int16_t(t[4]), int16_t(z * TILESIZE), 0});
    // A tile given twice (the pit) is flattened to the later height.
    RegenerateWalls();
    undoHistory.Reset(); // the fixture is no step of its own
}

TEST_F(TextureSpanTest, SelectWallRunFollowsCornersUntilTheRunEndsOrCloses) {
    for (const WallShape* shape : {&L_OF_SIX, &RING_OF_EIGHT, &INSIDE_CORNER}) {
        SCOPED_TRACE(shape->name);
        BuildShape(*shape);
        ASSERT_EQ(doc.numWalls, shape->walls);
        for (int start = 0; start < doc.numWalls; ++start) {
            doc.numSelected = 1;
            doc.selection[0] = SelectionEntry{SELECT_WALL, start};
            EXPECT_EQ(SelectWallRun(), shape->walls - 1) << "from wall " << start;
            EXPECT_EQ(doc.numSelected, shape->walls);
            EXPECT_EQ(doc.selection[0].index, start) << "the selected wall stays first";
        }
    }
}

TEST_F(TextureSpanTest, RunSpanContinuesRoundTheCorner) {
    BuildShape(L_OF_SIX);
    SpanOptions every3;
    every3.repeatTiles = 3;
    SelectAllWallsOfMap();
    ASSERT_TRUE(EditSpanTexture(0, every3));
    // u ranges of the six walls, in thirds.
    std::vector<std::pair<int, int>> ranges;
    for (int w = 0; w < doc.numWalls; ++w) {
        const MapPolygon& wall = ActiveWalls()[w];
        double lo = 2, hi = -1;
        for (int c = 0; c < 4; ++c)
            lo = std::min(lo, wall.uv[c].u), hi = std::max(hi, wall.uv[c].u);
        EXPECT_NE(lo, hi) << "wall " << w << " has the same u at both ends";
        ranges.push_back({int(std::lround(lo * 3)), int(std::lround(hi * 3))});
    }
    std::sort(ranges.begin(), ranges.end());
    const std::vector<std::pair<int, int>> thirds = {{0, 1}, {0, 1}, {1, 2}, {1, 2}, {2, 3}, {2, 3}};
    EXPECT_EQ(ranges, thirds);
    const std::vector<ExportedPolygon> polygons = Export();
    int shared = 0;
    // Of the five seams between the six walls (the corner's among them, two thirds of
    // the way through the first repeat) only the repeat's end, 1 beside 0, differs.
    EXPECT_EQ(UnequalSharedEdges(polygons, doc.numFloors, true, &shared), 1);
    EXPECT_EQ(shared, 5);
}

TEST_F(TextureSpanTest, RunSpanOnceOverAClosedRingLeavesNoSeamButTheStart) {
    BuildShape(RING_OF_EIGHT);
    SelectAllWallsOfMap();
    ASSERT_TRUE(EditSpanTexture(0, SpanOptions{}));
    const std::vector<ExportedPolygon> polygons = Export();
    int shared = 0;
    // Eight seams round the ring; only the one where the run starts again differs.
    EXPECT_EQ(UnequalSharedEdges(polygons, doc.numFloors, true, &shared), 1);
    EXPECT_EQ(shared, 8);
}

TEST_F(TextureSpanTest, FittedStackRunsTopToBottomAndRunsAcross) {
    // One edge 384 high: three bands; the higher tile beside a strip of two low ones
    // gives a run of two stacks of three.
    ResetDocument();
    Tiles(0, 0, 1, 0, -384);
    Tiles(0, 1, 1, 1, 0);
    RegenerateWalls();
    undoHistory.Reset();
    ASSERT_EQ(doc.numWalls, 6);
    SelectAllWallsOfMap();
    ASSERT_TRUE(EditFitToWallStack(0, true));
    for (int w = 0; w < doc.numWalls; ++w) {
        const MapPolygon& wall = ActiveWalls()[w];
        const SideVertex& top = ActiveSideVertices()[wall.vertexIndex[0]];
        double lo = 2, hi = -1;
        for (int c = 0; c < 4; ++c)
            lo = std::min(lo, wall.uv[c].v), hi = std::max(hi, wall.uv[c].v);
        // v 0 at the top (-384) to 1 at the bottom (0).
        const int band = (top.y + 384) / 128;
        EXPECT_EQ(int(std::lround(lo * 3)), band) << "wall " << w;
        EXPECT_EQ(int(std::lround(hi * 3)), band + 1) << "wall " << w;
    }
    const std::vector<ExportedPolygon> polygons = Export();
    int shared = 0;
    EXPECT_EQ(UnequalSharedEdges(polygons, doc.numFloors, false, &shared), 0);
    EXPECT_EQ(shared, 2 * 2 + 3); // two band seams in each stack, three along the run
    // Across the run: u from 0 to 1 over both edges, 0.5 where they meet.
    double least = 2, greatest = -1;
    for (int w = 0; w < doc.numWalls; ++w)
        for (int c = 0; c < 4; ++c)
            least = std::min(least, ActiveWalls()[w].uv[c].u),
            greatest = std::max(greatest, ActiveWalls()[w].uv[c].u);
    EXPECT_EQ(least, 0.0);
    EXPECT_EQ(greatest, 1.0);
    // Each stack by itself: u 0 to 1 across its own edge.
    ASSERT_TRUE(EditFitToWallStack(0, false));
    for (int w = 0; w < doc.numWalls; ++w) {
        double lo = 2, hi = -1;
        for (int c = 0; c < 4; ++c)
            lo = std::min(lo, ActiveWalls()[w].uv[c].u), hi = std::max(hi, ActiveWalls()[w].uv[c].u);
        EXPECT_EQ(lo, 0.0);
        EXPECT_EQ(hi, 1.0);
    }
}

TEST_F(TextureSpanTest, WallRepeatFollowsWorldHeightSoNeighboursOfOtherHeightsLineUp) {
    // A step 512 high beside one 256 high, both from the floor at 0; a 128-texel tall
    // texture repeats every 256 units.
    ResetDocument();
    Tiles(0, 0, 0, 0, -512);
    Tiles(1, 0, 1, 0, -256);
    Tiles(0, 1, 1, 1, 0);
    RegenerateWalls();
    undoHistory.Reset();
    // The run along z = 600 (the step between the two high tiles faces elsewhere).
    doc.numSelected = 0;
    std::vector<bool> run(doc.numFloors + doc.numWalls, false);
    for (int w = 0; w < doc.numWalls; ++w) {
        const MapPolygon& wall = ActiveWalls()[w];
        if (ActiveSideVertices()[wall.vertexIndex[0]].z != TILESIZE ||
            ActiveSideVertices()[wall.vertexIndex[1]].z != TILESIZE)
            continue;
        doc.selection[doc.numSelected++] = SelectionEntry{SELECT_WALL, w};
        run[doc.numFloors + w] = true;
    }
    ASSERT_EQ(doc.numSelected, 6);
    ASSERT_TRUE(EditSpanTexture(1, SpanOptions{}));
    for (int i = 0; i < doc.numSelected; ++i) {
        const int w = doc.selection[i].index;
        const MapPolygon& wall = ActiveWalls()[w];
        for (int c = 0; c < PolygonCornerCount(wall); ++c) {
            const SideVertex& at = ActiveSideVertices()[wall.vertexIndex[c]];
            const double expected = at.y % 256 == 0 ? (c < 2 ? 0.0 : 1.0) : 0.5;
            EXPECT_NEAR(wall.uv[c].v, expected, 1.0 / 127) << "wall " << w << " corner " << c;
        }
    }
    const std::vector<ExportedPolygon> polygons = Export();
    int shared = 0;
    EXPECT_EQ(UnequalSharedEdges(polygons, doc.numFloors, true, &shared, run), 0);
    EXPECT_EQ(shared, 2); // the lower wall's two bands meet the taller wall's lower two
}

TEST_F(TextureSpanTest, PlacementReadsAndMovesInTexels) {
    Tiles(0, 0, 1, 0, 0);
    SelectAllFloors();
    EditAssignTexture(0, false);
    TexturePlacement p;
    ASSERT_TRUE(ReadTexturePlacement(p));
    EXPECT_EQ(p.u, 0);
    EXPECT_EQ(p.v, 0);
    EXPECT_EQ(p.width, 63);
    EXPECT_EQ(p.height, 63);
    EXPECT_EQ(p.textureWidth, 64);
    struct Case {
        const char* name;
        TexturePlacement wanted;
        bool accepted;
    };
    const Case cases[] = {
        {"moved and shrunk", {8, 4, 16, 16, 64, 64}, true},
        {"one texel along", {9, 4, 16, 16, 64, 64}, true},
        {"down to nothing", {20, 20, 0, 0, 64, 64}, true},
        {"past the right edge", {50, 0, 16, 16, 64, 64}, false},
        {"before the top", {0, -1, 16, 16, 64, 64}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditAssignTexture(0, false);
        const bool changed = EditTexturePlacement(c.wanted);
        EXPECT_EQ(changed, c.accepted);
        TexturePlacement now;
        ASSERT_TRUE(ReadTexturePlacement(now));
        const TexturePlacement expected = c.accepted ? c.wanted : TexturePlacement{0, 0, 63, 63, 64, 64};
        EXPECT_EQ(now.u, expected.u);
        EXPECT_EQ(now.v, expected.v);
        EXPECT_EQ(now.width, expected.width);
        EXPECT_EQ(now.height, expected.height);
    }
    UnselectAll();
    EXPECT_FALSE(ReadTexturePlacement(p));
}

TEST_F(TextureSpanTest, PlacementSnapsEachPolygonToItsOwnTexture) {
    // Texels counted in the first polygon's 64 × 64 texture; the second has a texture
    // 128 high and stays on exact texels of its own.
    Tiles(0, 0, 1, 0, 0);
    doc.numSelected = 0;
    doc.selection[doc.numSelected++] = SelectionEntry{SELECT_FLOOR, 0};
    EditAssignTexture(0, false);
    doc.selection[0] = SelectionEntry{SELECT_FLOOR, 1};
    EditAssignTexture(1, false);
    doc.numSelected = 2;
    doc.selection[0] = SelectionEntry{SELECT_FLOOR, 0};
    doc.selection[1] = SelectionEntry{SELECT_FLOOR, 1};
    ASSERT_TRUE(EditTexturePlacement(TexturePlacement{5, 7, 20, 21, 64, 64}));
    for (int f = 0; f < 2; ++f) {
        const int h = Textures[doc.floors[f].TexId].p.h;
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(SnapToTexel(doc.floors[f].uv[c].u, 64), doc.floors[f].uv[c].u) << "floor " << f;
            EXPECT_EQ(SnapToTexel(doc.floors[f].uv[c].v, h), doc.floors[f].uv[c].v) << "floor " << f;
        }
    }
}

TEST_F(TextureSpanTest, RefusedOptionsAndEmptySelectionsChangeNothing) {
    Tiles(0, 0, 1, 1, 0);
    SelectAllFloors();
    SpanOptions badCell;
    badCell.atlasColumns = 2, badCell.atlasColumn = 2;
    SpanOptions badTurn;
    badTurn.quarterTurns = 4;
    EXPECT_NE(SpanOptionsProblem(badCell), nullptr);
    EXPECT_NE(SpanOptionsProblem(badTurn), nullptr);
    EXPECT_EQ(SpanOptionsProblem(SpanOptions{}), nullptr);
    EXPECT_FALSE(EditSpanTexture(0, badCell));
    EXPECT_FALSE(EditSpanTexture(0, badTurn));
    EXPECT_FALSE(EditSpanTexture(7, SpanOptions{})); // no such texture
    EXPECT_FALSE(EditFitToWallStack(0, false));      // no walls selected
    UnselectAll();
    EXPECT_FALSE(EditSpanTexture(0, SpanOptions{}));
}

TEST(DefaultWallRepeatTest, OneBandPerSixtyFourTexelsAtLeastOne) {
    const int cases[][2] = {{16, 128}, {32, 128}, {64, 128}, {96, 256}, {128, 256}, {256, 512}};
    for (const auto& c : cases)
        EXPECT_EQ(DefaultWallRepeat(c[0]), c[1]) << c[0];
}

} // namespace
