// block_test.cpp — blocks of tiles: copy and paste at an offset, moving, turning and
// mirroring in place (uneven blocks too), the refusal of a block that does not fit, and the undo steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/block.h"
#include "document/block_edits.h"
#include "document/block_geometry.h"
#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "document/texture_names.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"

namespace {

const char* const NAMES[] = {"stone.tim", "grass.tim", "metal.tim"};

// Three named slots are all the block code asks of the library.
void NameTextures() {
    TextureCount = 3;
    for (int s = 0; s < 3; ++s)
        std::strcpy(Textures[s].FileName, NAMES[s]);
}

int Tile(int cx, int cz, int y) {
    return AddFloorTile({static_cast<int16_t>(cx * TILESIZE), static_cast<int16_t>(y),
                         static_cast<int16_t>(cz * TILESIZE), 0});
}

void SetCorner(int floor, int corner, int y) {
    doc.vertices[doc.floors[floor].vertexIndex[corner]].y = int16_t(y);
}

void Texture(MapPolygon& p, int slot, int turn) {
    p.textureState = TEXTURE_STATE_TEXTURED;
    p.TexId = slot;
    const TexCoord unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
        p.uv[k] = unit[(k + turn) % 4];
    p.uv[turn % 4].u += 0.25; // no two corners alike, so a wrong corner shows
}

// Every wall a texture and uv of its own, from its place in the table.
void TextureWalls() {
    for (int w = 0; w < doc.numWalls; ++w)
        Texture(ActiveWalls()[w], w % 3, w % 4);
    RegenerateWalls();
}

Entity MakeEntity(const char* name, float x, float z, bool light) {
    Entity e{};
    std::strcpy(e.name, name);
    e.x = x, e.y = -100, e.z = z;
    e.lightEnabled = light;
    e.red = 0.5f, e.green = 0.25f, e.blue = 1;
    e.intensity = 2;
    e.id = doc.numEntities;
    doc.entities[doc.numEntities++] = e;
    return e;
}

// A 3 x 3 block at cells (0..2, 0..2): a raised tile, a sloped one, a low one, every
// floor textured with its own turn. With `ring`, lower ground all round it (cells -1..3).
// The block's floors come first and are selected.
void BuildBlock(bool ring) {
    for (int cz = 0; cz < 3; ++cz)
        for (int cx = 0; cx < 3; ++cx)
            Tile(cx, cz, 0);
    SetCorner(1, 0, -256), SetCorner(1, 1, -256), SetCorner(1, 2, -256), SetCorner(1, 3, -256); // raised
    SetCorner(5, 2, -64), SetCorner(5, 3, -64);                                                 // sloped
    SetCorner(6, 0, 128), SetCorner(6, 1, 128), SetCorner(6, 2, 128), SetCorner(6, 3, 128);     // low
    for (int f = 0; f < 9; ++f)
        Texture(doc.floors[f], f % 3, f % 4);
    doc.floors[7].textureState = TEXTURE_STATE_UNTEXTURED;
    if (ring)
        for (int cz = -1; cz <= 3; ++cz)
            for (int cx = -1; cx <= 3; ++cx)
                if (cx < 0 || cx > 2 || cz < 0 || cz > 2) Tile(cx, cz, 256);
    MakeEntity("lamp", 300, 900, true);      // on tile (0, 1)
    MakeEntity("corner", 1800, 1800, false); // on the block's far corner, edge included
    MakeEntity("away", 9000, 9000, true);    // not on the block
    RegenerateWalls();
    TextureWalls();
    RefreshEdgeFlags();
    std::vector<int> block;
    for (int f = 0; f < 9; ++f)
        block.push_back(f);
    SelectPolygons(block, {});
}

class BlockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetDocument();
        SeedRandom(7);
        NameTextures();
        undoHistory.Reset();
    }
    void TearDown() override { TextureCount = 0; }
    ScopedRecordingHost host;
};

// The floor on the cell whose smallest corner is (x, z), or -1.
int FloorOn(int x, int z) {
    for (int f = 0; f < doc.numFloors; ++f) {
        int32_t x0, z0;
        if (FloorTileCell(doc.floors[f], &x0, &z0) && x0 == x && z0 == z) return f;
    }
    return -1;
}

// A tile as the block sees it, at world cell (x, z).
struct SeenTile {
    int16_t height[4];
    TexCoord uv[4];
    std::string texture;
    int32_t state;
};
SeenTile See(int x, int z) {
    SeenTile s = {};
    const int f = FloorOn(x, z);
    EXPECT_GE(f, 0) << "no tile at " << x << ", " << z;
    if (f < 0) return s;
    const MapPolygon& p = doc.floors[f];
    for (int k = 0; k < 4; ++k) {
        const MapVertex& v = doc.vertices[p.vertexIndex[k]];
        const int c = TileCornerAt(x, z, v.x, v.z);
        s.height[c] = v.y, s.uv[c] = p.uv[k];
    }
    s.texture = PolygonTextureName(p), s.state = p.textureState;
    return s;
}

void ExpectSameTile(const SeenTile& a, const SeenTile& b) {
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.height[k], b.height[k]) << "corner " << k;
        EXPECT_EQ(a.uv[k].u, b.uv[k].u) << "corner " << k;
        EXPECT_EQ(a.uv[k].v, b.uv[k].v) << "corner " << k;
    }
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.state, b.state);
}

// The walls standing on an edge, by their corners relative to (dx, dz): texture and uv.
struct SeenWall {
    std::vector<int> corners; // x, y, z of each corner, less the offset
    std::string texture;
    int32_t frontX, frontZ;
    std::vector<double> uv;
};
std::vector<SeenWall> WallsNear(int x0, int z0, int x1, int z1) {
    std::vector<SeenWall> out;
    for (int w = 0; w < doc.numWalls; ++w) {
        const MapPolygon& wall = ActiveWalls()[w];
        WallEdge edge;
        if (!FindWallEdge(wall, ActiveSideVertices(), &edge)) continue;
        if (edge.x < x0 || edge.x > x1 || edge.z < z0 || edge.z > z1) continue;
        SeenWall s;
        for (int k = 0; k < wall.vertexCount; ++k) {
            const SideVertex& v = ActiveSideVertices()[wall.vertexIndex[k]];
            s.corners.insert(s.corners.end(), {v.x - x0, v.y, v.z - z0});
            s.uv.insert(s.uv.end(), {wall.uv[k].u, wall.uv[k].v});
        }
        WallFront(wall, ActiveSideVertices(), &s.frontX, &s.frontZ);
        s.texture = PolygonTextureName(wall);
        out.push_back(s);
    }
    std::sort(out.begin(), out.end(),
              [](const SeenWall& a, const SeenWall& b) { return a.corners < b.corners; });
    return out;
}

TEST_F(BlockTest, CopyThenPasteAtAnOffsetGivesTheSourceMoved) {
    BuildBlock(true);
    // The same lower ground around the place the block goes (cells 10..12, 5..7).
    for (int cz = 4; cz <= 8; ++cz)
        for (int cx = 9; cx <= 13; ++cx)
            Tile(cx, cz, 256);
    RegenerateWalls();
    const std::vector<SeenWall> sourceWalls = WallsNear(-600, -600, 3 * TILESIZE, 3 * TILESIZE);
    Block block;
    ASSERT_TRUE(TakeSelectedBlock(&block, nullptr));
    EXPECT_EQ(block.tiles.size(), 9u);
    EXPECT_EQ(block.entities.size(), 2u); // the lamp and the marker on the far corner

    const int dx = 10 * TILESIZE, dz = 5 * TILESIZE;
    const int entitiesBefore = doc.numEntities;
    ASSERT_TRUE(EditPasteBlock(block, dx, dz));
    EXPECT_STREQ(undoHistory.UndoName(), "Paste");
    for (int cz = 0; cz < 3; ++cz)
        for (int cx = 0; cx < 3; ++cx) {
            SCOPED_TRACE("cell " + std::to_string(cx) + ", " + std::to_string(cz));
            ExpectSameTile(See(cx * TILESIZE, cz * TILESIZE), See(dx + cx * TILESIZE, dz + cz * TILESIZE));
        }
    // Walls inside the block and on its border, where they face the same way.
    const std::vector<SeenWall> pastedWalls =
        WallsNear(dx - 600, dz - 600, dx + 3 * TILESIZE, dz + 3 * TILESIZE);
    ASSERT_EQ(pastedWalls.size(), sourceWalls.size());
    for (size_t i = 0; i < sourceWalls.size(); ++i) {
        SCOPED_TRACE("wall " + std::to_string(i));
        EXPECT_EQ(pastedWalls[i].corners, sourceWalls[i].corners);
        EXPECT_EQ(pastedWalls[i].texture, sourceWalls[i].texture);
        EXPECT_EQ(pastedWalls[i].uv, sourceWalls[i].uv);
    }
    // The pasted tiles are the selection; the entities came along.
    EXPECT_EQ(doc.numSelected, 9);
    ASSERT_EQ(doc.numEntities, entitiesBefore + 2);
    EXPECT_STREQ(doc.entities[entitiesBefore].name, "lamp");
    EXPECT_EQ(doc.entities[entitiesBefore].x, 300.0f + dx);
    EXPECT_EQ(doc.entities[entitiesBefore].z, 900.0f + dz);
    EXPECT_EQ(doc.entities[entitiesBefore].id, entitiesBefore);
}

TEST_F(BlockTest, PastedBorderWallsFacingTheSameWayTakeTheSourceTexture) {
    BuildBlock(true);
    Block block;
    ASSERT_TRUE(TakeSelectedBlock(&block, nullptr));
    // Ground far lower than the source's ring: other wall heights, the same facing.
    for (int cz = 9; cz <= 13; ++cz)
        for (int cx = -1; cx <= 3; ++cx)
            Tile(cx, cz, 640);
    RegenerateWalls();
    ASSERT_TRUE(EditPasteBlock(block, 0, 10 * TILESIZE));
    // The walls below the block's front edge (z = 0) face -z on both.
    auto frontTextures = [](int z) {
        std::vector<std::string> names;
        for (const SeenWall& w : WallsNear(0, z, 0, z))
            if (w.frontZ != 0) names.push_back(w.texture);
        return names;
    };
    const std::vector<std::string> source = frontTextures(0), pasted = frontTextures(10 * TILESIZE);
    ASSERT_FALSE(source.empty());
    ASSERT_GT(pasted.size(), source.size()); // a deeper drop, more slices
    for (size_t i = 0; i < pasted.size(); ++i)
        EXPECT_EQ(pasted[i], source[std::min(i, source.size() - 1)]) << "slice " << i;
}

TEST_F(BlockTest, TurnsAndMirrorsComeBackToTheSameBytes) {
    struct Case {
        const char* name;
        bool ring;
        std::vector<BlockTurn> turns;
    };
    const Case cases[] = {
        {"four clockwise turns", true, {TURN_CLOCKWISE, TURN_CLOCKWISE, TURN_CLOCKWISE, TURN_CLOCKWISE}},
        {"four anticlockwise turns",
         true,
         {TURN_ANTICLOCKWISE, TURN_ANTICLOCKWISE, TURN_ANTICLOCKWISE, TURN_ANTICLOCKWISE}},
        {"clockwise, then back", false, {TURN_CLOCKWISE, TURN_ANTICLOCKWISE}},
        {"two left-right mirrors", true, {MIRROR_LEFT_RIGHT, MIRROR_LEFT_RIGHT}},
        {"two front-back mirrors", true, {MIRROR_FRONT_BACK, MIRROR_FRONT_BACK}},
        {"both mirrors twice are a half turn twice",
         false,
         {MIRROR_LEFT_RIGHT, MIRROR_FRONT_BACK, TURN_CLOCKWISE, TURN_CLOCKWISE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDocument();
        SeedRandom(7);
        BuildBlock(c.ring);
        undoHistory.Reset();
        const std::vector<uint8_t> before = MapBytes();
        bool changedEveryTime = true;
        for (BlockTurn t : c.turns) {
            changedEveryTime = EditTurnSelection(t) && changedEveryTime;
            EXPECT_STREQ(undoHistory.UndoName(), TurnStepName(t));
        }
        EXPECT_TRUE(changedEveryTime);
        EXPECT_TRUE(MapBytes() == before) << "map bytes differ";
        EXPECT_EQ(doc.numSelected, 9);
        for (size_t i = 0; i < c.turns.size(); ++i)
            ASSERT_TRUE(undoHistory.Undo());
        EXPECT_TRUE(MapBytes() == before) << "after undo";
    }
}

// Tiles on `cells` (in tiles), each at a height of its own, the second one sloped, every
// one textured with its own turn; a light on the first, and a tile and a light far away.
// The shape's floors are selected.
void BuildShape(const std::vector<std::pair<int, int>>& cells) {
    std::vector<int> shape;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int f = Tile(cells[i].first, cells[i].second, -64 * static_cast<int>(i));
        Texture(doc.floors[f], static_cast<int>(i) % 3, static_cast<int>(i) % 4);
        shape.push_back(f);
    }
    if (shape.size() > 1) SetCorner(shape[1], 2, -300), SetCorner(shape[1], 3, -300);
    Tile(20, 20, 0);
    MakeEntity("lamp", cells[0].first * TILESIZE + 150.0f, cells[0].second * TILESIZE + 450.0f, true);
    MakeEntity("away", 9000, 9000, true);
    RegenerateWalls();
    TextureWalls();
    RefreshEdgeFlags();
    SelectPolygons(shape, {});
}

// Blocks whose width and depth differ in parity, where no point a turn keeps the tiles on
// the grid about lies on the centre; some lie below zero, where tile numbers round down.
struct Shape {
    const char* name;
    std::vector<std::pair<int, int>> cells;
};
const Shape UNEVEN_SHAPES[] = {
    {"3 x 2", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
    {"2 x 3 below zero", {{-4, -3}, {-3, -3}, {-4, -2}, {-3, -2}, {-4, -1}, {-3, -1}}},
    {"1 x 2", {{3, 5}, {3, 6}}},
    {"1 x 2 below zero", {{-1, -7}, {-1, -6}}},
    {"2 x 1 on an odd column", {{5, 2}, {6, 2}}},
    {"5 x 2", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
    {"L in 3 x 2", {{0, 0}, {1, 0}, {2, 0}, {0, 1}}},
    {"L in 2 x 3 below zero", {{-2, -2}, {-2, -1}, {-2, 0}, {-1, -2}}},
    {"L in 4 x 3", {{7, 0}, {7, 1}, {7, 2}, {8, 0}, {9, 0}, {10, 0}}},
};

TEST_F(BlockTest, UnevenBlocksTurnBackToTheSameBytes) {
    const BlockTurn CW = TURN_CLOCKWISE, ACW = TURN_ANTICLOCKWISE;
    struct Turns {
        const char* name;
        std::vector<BlockTurn> turns;
    };
    const Turns runs[] = {
        {"four clockwise turns", {CW, CW, CW, CW}},
        {"four anticlockwise turns", {ACW, ACW, ACW, ACW}},
        {"clockwise, then back", {CW, ACW}},
        {"anticlockwise, then back", {ACW, CW}},
        {"two clockwise, two anticlockwise", {CW, CW, ACW, ACW}},
        {"eight clockwise turns", {CW, CW, CW, CW, CW, CW, CW, CW}},
        {"two left-right mirrors", {MIRROR_LEFT_RIGHT, MIRROR_LEFT_RIGHT}},
        {"two front-back mirrors", {MIRROR_FRONT_BACK, MIRROR_FRONT_BACK}},
    };
    for (const Shape& shape : UNEVEN_SHAPES)
        for (const Turns& run : runs) {
            SCOPED_TRACE(std::string(shape.name) + ": " + run.name);
            ResetDocument();
            SeedRandom(7);
            BuildShape(shape.cells);
            undoHistory.Reset();
            std::vector<std::vector<uint8_t>> before; // the bytes before each turn
            for (BlockTurn t : run.turns) {
                before.push_back(MapBytes());
                EXPECT_TRUE(EditTurnSelection(t));
                EXPECT_STREQ(undoHistory.UndoName(), TurnStepName(t));
                EXPECT_EQ(doc.numSelected, static_cast<int>(shape.cells.size()));
            }
            EXPECT_TRUE(MapBytes() == before[0]) << "map bytes differ";
            for (size_t i = before.size(); i-- > 0;) {
                ASSERT_TRUE(undoHistory.Undo());
                EXPECT_TRUE(MapBytes() == before[i]) << "undo of turn " << i + 1;
            }
        }
}

// Each quarter turn of an uneven block is about a grid point half a tile from its centre:
// the centre moves half a tile along x and half a tile along z, the tiles stay whole.
TEST_F(BlockTest, AnUnevenBlockTurnsAboutAGridPointBesideItsCentre) {
    for (const Shape& shape : UNEVEN_SHAPES)
        for (BlockTurn t : {TURN_CLOCKWISE, TURN_ANTICLOCKWISE}) {
            SCOPED_TRACE(std::string(shape.name) + (t == TURN_CLOCKWISE ? ", clockwise" : ", anticlockwise"));
            ResetDocument();
            BuildShape(shape.cells);
            Block block;
            for (int turn = 0; turn < 4; ++turn) {
                ASSERT_TRUE(TakeSelectedBlock(&block, nullptr));
                const int64_t cx2 = 2 * int64_t(block.originX) + block.width * TILESIZE;
                const int64_t cz2 = 2 * int64_t(block.originZ) + block.depth * TILESIZE;
                ASSERT_TRUE(EditTurnSelection(t));
                Block turned;
                ASSERT_TRUE(TakeSelectedBlock(&turned, nullptr));
                EXPECT_EQ(turned.tiles.size(), shape.cells.size());
                EXPECT_EQ(turned.width, block.depth);
                EXPECT_EQ(turned.depth, block.width);
                EXPECT_EQ(std::abs(2 * int64_t(turned.originX) + turned.width * TILESIZE - cx2), TILESIZE);
                EXPECT_EQ(std::abs(2 * int64_t(turned.originZ) + turned.depth * TILESIZE - cz2), TILESIZE);
            }
        }
    // The 3 x 2 block at cells (0..2, 0..1), centre (900, 600), turns clockwise about
    // (600, 600) (tile numbers 1 + 1, even), not (1200, 600): (x, z) -> (z, 1200 - x).
    ResetDocument();
    BuildShape(UNEVEN_SHAPES[0].cells);
    const SeenTile first = See(0, 0), sloped = See(TILESIZE, 0), last = See(2 * TILESIZE, TILESIZE);
    ASSERT_TRUE(EditTurnSelection(TURN_CLOCKWISE));
    // Cell (0, 0) went to (0, 1), its corner 0 to the new corner 3.
    const SeenTile turnedFirst = See(0, TILESIZE);
    EXPECT_EQ(turnedFirst.texture, first.texture);
    EXPECT_EQ(turnedFirst.uv[3].u, first.uv[0].u);
    EXPECT_EQ(turnedFirst.uv[3].v, first.uv[0].v);
    // The sloped cell (1, 0) went to (0, 0): its high far edge is now its right edge.
    const SeenTile turnedSloped = See(0, 0);
    EXPECT_EQ(turnedSloped.height[0], sloped.height[1]);
    EXPECT_EQ(turnedSloped.height[1], sloped.height[2]);
    EXPECT_EQ(turnedSloped.height[2], sloped.height[3]);
    EXPECT_NE(turnedSloped.height[1], turnedSloped.height[0]);
    EXPECT_EQ(See(TILESIZE, -TILESIZE).texture, last.texture);
    EXPECT_EQ(FloorOn(2 * TILESIZE, 0), -1);
    EXPECT_EQ(doc.entities[0].x, 450.0f);
    EXPECT_EQ(doc.entities[0].z, 1200.0f - 150.0f);
}

TEST_F(BlockTest, ATurnLooksTurned) {
    BuildBlock(false);
    const SeenTile raised = See(TILESIZE, 0), sloped = See(2 * TILESIZE, TILESIZE);
    const float lampX = doc.entities[0].x, lampZ = doc.entities[0].z;
    ASSERT_TRUE(EditTurnSelection(TURN_CLOCKWISE));
    // About the centre (900, 900), up (+z) turns right (+x): (x, z) -> (z, 1800 - x).
    SeenTile turned = See(0, 600); // the raised tile at cell (1, 0) went to cell (0, 1)
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(turned.height[k], raised.height[k]);
    EXPECT_EQ(turned.texture, raised.texture);
    // The sloped tile at cell (2, 1) goes to cell (1, 0); its high edge (z far) turns to x far.
    turned = See(600, 0);
    EXPECT_EQ(turned.height[1], sloped.height[2]);
    EXPECT_EQ(turned.height[2], sloped.height[3]);
    EXPECT_EQ(turned.height[0], sloped.height[1]);
    EXPECT_EQ(turned.height[3], sloped.height[0]);
    EXPECT_EQ(turned.uv[1].u, sloped.uv[2].u);
    EXPECT_EQ(turned.uv[1].v, sloped.uv[2].v);
    EXPECT_EQ(doc.entities[0].x, lampZ);
    EXPECT_EQ(doc.entities[0].z, 1800 - lampX);
    EXPECT_EQ(doc.entities[2].x, 9000.0f); // not on the block
}

// The clock the history's joining reads in these tests, in seconds.
double testNow = 0;
double TestClock() {
    return testNow;
}

TEST_F(BlockTest, MovesComeBackAndReplaceTheTilesLandedOn) {
    BuildBlock(false);
    undoHistory.Reset();
    undoHistory.SetClock(TestClock);
    const std::vector<uint8_t> before = MapBytes();
    ASSERT_TRUE(EditMoveSelection(1, 0));
    EXPECT_STREQ(undoHistory.UndoName(), "Move Selection");
    EXPECT_EQ(FloorOn(0, 0), -1); // left behind
    EXPECT_EQ(doc.entities[0].x, 900.0f);
    testNow += 5; // not a quick repeat: a step of its own
    ASSERT_TRUE(EditMoveSelection(-1, 0));
    EXPECT_EQ(undoHistory.StepCount(), 2);
    EXPECT_TRUE(MapBytes() == before);
    // Quick repeats join one step; a run that comes back where it began leaves none.
    testNow += 5;
    EditMoveSelection(0, 1);
    testNow += 0.5;
    EditMoveSelection(1, 0);
    EXPECT_EQ(undoHistory.StepCount(), 3);
    testNow += 0.5;
    EditMoveSelection(-1, 0);
    testNow += 0.5;
    EditMoveSelection(0, -1);
    EXPECT_EQ(undoHistory.StepCount(), 2);
    EXPECT_TRUE(MapBytes() == before);

    // A tile outside the block where the block moves is replaced.
    Tile(3, 0, 512);
    RegenerateWalls();
    const int floors = doc.numFloors;
    const SeenTile raised = See(TILESIZE, 0);
    std::vector<int> block;
    for (int f = 0; f < 9; ++f)
        block.push_back(f);
    SelectPolygons(block, {});
    testNow += 5;
    ASSERT_TRUE(EditMoveSelection(2, 0));
    EXPECT_EQ(doc.numFloors, floors - 1);
    ExpectSameTile(See(3 * TILESIZE, 0), raised);
    const std::vector<uint8_t> moved = MapBytes();
    ASSERT_TRUE(undoHistory.Undo());
    ASSERT_TRUE(undoHistory.Redo());
    EXPECT_TRUE(MapBytes() == moved);
    undoHistory.SetClock(nullptr);
}

TEST_F(BlockTest, CutTakesTheBlockAndRemovesItsTilesAndEntities) {
    BuildBlock(true);
    undoHistory.Reset();
    const std::vector<uint8_t> before = MapBytes();
    const int floors = doc.numFloors;
    Block cut;
    ASSERT_TRUE(EditCutBlock(&cut));
    EXPECT_STREQ(undoHistory.UndoName(), "Cut");
    EXPECT_EQ(cut.tiles.size(), 9u);
    EXPECT_EQ(doc.numFloors, floors - 9);
    ASSERT_EQ(doc.numEntities, 1);
    EXPECT_STREQ(doc.entities[0].name, "away");
    EXPECT_EQ(doc.entities[0].id, 0);
    EXPECT_EQ(doc.numSelected, 0);
    // Pasted back where it was: every tile as before.
    ASSERT_TRUE(EditPasteBlock(cut, 0, 0));
    EXPECT_EQ(doc.numEntities, 3);
    ASSERT_TRUE(undoHistory.Undo());
    ASSERT_TRUE(undoHistory.Undo());
    EXPECT_TRUE(MapBytes() == before);
}

TEST_F(BlockTest, ABlockThatDoesNotFitIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        void (*fill)();
        const char* says;
    };
    const Case cases[] = {
        {"vertex table", [] { doc.numVertices = MAX_VERTICES - 30; }, "the vertex table is 6 short"},
        {"floor table", [] { doc.numFloors = MAX_FLOORS - 5; }, "the floor table is 4 short"},
        {"entity table", [] { doc.numEntities = MAX_ENTITIES - 1; }, "the entity table is 1 short"},
        {"wall tables",
         [] {
             // Three towers over flat ground: 250 wall slices on each of their twelve sides.
             for (int cz = 0; cz < 5; ++cz)
                 for (int cx = 20; cx < 25; ++cx)
                     Tile(cx, cz, 0);
         },
         "the wall table is "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDocument();
        BuildBlock(false);
        Block block;
        ASSERT_TRUE(TakeSelectedBlock(&block, nullptr));
        int32_t at = 12 * TILESIZE;
        if (std::string(c.name) == "wall tables") {
            block = Block();
            block.width = block.depth = 3;
            for (int i = 0; i < 3; ++i) {
                BlockTile t = {};
                t.cellX = i == 2 ? 0 : i, t.cellZ = i == 2 ? 2 : i;
                for (int16_t& h : t.height)
                    h = -32000;
                t.textureState = TEXTURE_STATE_UNTEXTURED;
                block.tiles.push_back(t);
            }
            at = 21 * TILESIZE;
        }
        c.fill();
        RegenerateWalls();
        RefreshEdgeFlags(); // as the top view leaves them
        undoHistory.Reset();
        const std::vector<uint8_t> before = MapBytes();
        const int floors = doc.numFloors, vertices = doc.numVertices, entities = doc.numEntities;
        host.Clear();
        EXPECT_FALSE(EditPasteBlock(block, at, c.name == std::string("wall tables") ? TILESIZE : 0));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].text.find(c.says), std::string::npos) << host.messages[0].text;
        EXPECT_TRUE(MapBytes() == before);
        EXPECT_EQ(doc.numFloors, floors);
        EXPECT_EQ(doc.numVertices, vertices);
        EXPECT_EQ(doc.numEntities, entities);
        EXPECT_EQ(undoHistory.StepCount(), 0);
    }
}

TEST_F(BlockTest, ABlockPastKeepsNamesOfMissingTexturesAndFindsLibraryOnes) {
    BuildBlock(false);
    Block block;
    ASSERT_TRUE(TakeSelectedBlock(&block, nullptr));
    block.tiles[0].texture = "gone.tim";
    block.tiles[0].texId = 0; // the slot now holds another name
    block.tiles[1].texture = "metal.tim";
    block.tiles[1].texId = 77; // a slot of another editor's library
    ASSERT_TRUE(EditPasteBlock(block, 20 * TILESIZE, 0));
    const MapPolygon& gone = doc.floors[FloorOn(20 * TILESIZE, 0)];
    EXPECT_EQ(gone.TexId, -1);
    EXPECT_EQ(PolygonTextureName(gone), "gone.tim");
    EXPECT_EQ(doc.floors[FloorOn(21 * TILESIZE, 0)].TexId, 2);
}

} // namespace
