// walls_on_edge_test.cpp — walls whose corners moved taking the texture of the previous
// wall on their floor edge: which wall they take after and where its texture lands, and a
// fully textured level through the height and block edits staying textured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/block_edits.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/map_file_read.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "document/walls_on_edge.h"
#include "export/level_check.h"
#include "export/psx_export.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

// A wall corner as plain ints, so that whole corner lists compare with == and print in failure
// messages; equality needs all three coordinates to match exactly.
struct P3 {
    int x, y, z;
    bool operator==(const P3& o) const { return x == o.x && y == o.y && z == o.z; }
};
using Corners = std::vector<P3>;

// Formats corners as "[(x,y,z)(x,y,z)...]" for assertion messages; an empty list gives "[]".
std::string Describe(const Corners& c) {
    std::string s = "[";
    for (const P3& p : c)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")";
    return s + "]";
}

// Follows each of wall w's vertexIndex entries into the active side-vertex table and keeps corner
// order, so a later comparison with an expected list checks both positions and their order.
Corners CornersOf(int w) {
    const MapPolygon& wall = ActiveWalls()[w];
    Corners c;
    for (int k = 0; k < wall.vertexCount; ++k) {
        const SideVertex& v = ActiveSideVertices()[wall.vertexIndex[k]];
        c.push_back({v.x, v.y, v.z});
    }
    return c;
}

// Takes its arguments as x, z, y, while the MapVertex it builds is x, y, z; the int16_t casts wrap
// values outside -32768..32767. The return value from AddFloorTile is used as the floor index.
int Tile(int x, int z, int y) {
    return AddFloorTile({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0});
}

// Writes the height of corner k of floor `poly` straight into the vertex table; the walls keep
// their old corners until the next regeneration.
void SetCorner(int poly, int k, int y) {
    doc.vertices[doc.floors[poly].vertexIndex[k]].y = static_cast<int16_t>(y);
}

// Shifts every vertex by dy. In these cases a negative dy raises the map, e.g. -64 takes a tile at
// y 0 up to -64.
void MoveAllCorners(int dy) {
    for (int v = 0; v < doc.numVertices; ++v)
        doc.vertices[v].y = static_cast<int16_t>(doc.vertices[v].y + dy);
}

// Gives all four corners the same height, which leaves the tile flat at y.
void SetTileHeight(int poly, int y) {
    for (int k = 0; k < 4; ++k)
        SetCorner(poly, k, y);
}

// Every wall textured with slot 10 + its index and coloured by its index; its texture
// turned a quarter, so that a corner taking the wrong corner's uv shows.
void PaintWalls() {
    for (int w = 0; w < doc.numWalls; ++w) {
        MapPolygon& wall = ActiveWalls()[w];
        wall.textureState = TEXTURE_STATE_TEXTURED;
        wall.TexId = 10 + w;
        // colour[0] takes the wall's index, so the colour copied to a new wall shows which old
        // wall it came from.
        wall.colour[0] = static_cast<uint8_t>(w), wall.colour[1] = 1, wall.colour[2] = 2;
        if (wall.vertexCount == 4) {
            const TexCoord turned[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
            for (int k = 0; k < 4; ++k)
                wall.uv[k] = turned[k];
        } else {
            // A triangle still has four uv pairs. The fourth pair, (0.5, 0.5), lets the test catch
            // a wrong copy, because all four pairs are compared.
            const TexCoord turned[4] = {{1, 0}, {0, 1}, {0, 0}, {0.5, 0.5}};
            for (int k = 0; k < 4; ++k)
                wall.uv[k] = turned[k];
        }
    }
}

// Keeps a wall's corners next to a copy of its polygon as it was before the edit. The next
// regeneration moves that bank out of the active slot.
struct Painted {
    Corners corners;
    MapPolygon wall;
};

// Returns the walls in table order, one entry for each wall.
std::vector<Painted> Snapshot() {
    std::vector<Painted> out;
    for (int w = 0; w < doc.numWalls; ++w)
        out.push_back({CornersOf(w), ActiveWalls()[w]});
    return out;
}

// One new wall: the previous wall it takes after (none: untextured) and the uv of its
// corners (none: the previous wall's, corner for corner).
struct NewWall {
    // Corners of a wall the regeneration is expected to make; the test finds the wall by this
    // exact list, order included.
    Corners corners;
    // Corners of the painted wall it should take after; empty means the new wall must be
    // untextured.
    Corners from;
    // Expected uv for the four pairs; empty means the predecessor's uv, pair for pair.
    std::vector<TexCoord> uv;
};

// build adds tiles before the first regeneration, edit changes heights between the two
// regenerations, and expected lists every wall after the second one.
struct EdgeCase {
    const char* name;
    std::function<void()> build;
    std::function<void()> edit;
    std::vector<NewWall> expected;
};

// Tile 0 at the origin, tile 1 east of it: they share the edge x = 600, whose walls
// hang on tile 0's side when tile 1 is higher. Slices are named by their heights.
Corners Slice(int top) {
    // One 128-high quad on x = 600 from y top down to top + 128, with corners in the order z 0
    // top, z 600 top, z 600 bottom, z 0 bottom. Slice(-256), for example, spans y -256 to -128.
    return {{600, top, 0}, {600, top, 600}, {600, top + 128, 600}, {600, top + 128, 0}};
}

const std::vector<EdgeCase>& EdgeCases() {
    // Worked case: tile 1 at -256 first gives Slice(-256) and Slice(-128). After
    // MoveAllCorners(-64) the slices are Slice(-320) and Slice(-192), and each takes the texture
    // of the slice 64 below it. Lowering by 64 pairs Slice(-192) with Slice(-256) instead.
    static const std::vector<EdgeCase> cases = {
        {"whole map raised a step: each slice moves up with its texture",
         [] { Tile(0, 0, 0), Tile(600, 0, -256); },
         [] { MoveAllCorners(-64); },
         {{Slice(-320), Slice(-256), {}}, {Slice(-192), Slice(-128), {}}}},
        {"whole map lowered a step",
         [] { Tile(0, 0, 0), Tile(600, 0, -256); },
         [] { MoveAllCorners(64); },
         {{Slice(-192), Slice(-256), {}}, {Slice(-64), Slice(-128), {}}}},
        {"higher tile raised a step: the stack grows by a slice",
         [] { Tile(0, 0, 0), Tile(600, 0, -256); },
         [] { SetTileHeight(1, -320); },
         {{Slice(-320), Slice(-256), {}}, {Slice(-192), Slice(-128), {}}, {Slice(-64), Slice(-128), {}}}},
        {"lower tile raised: the stack loses its bottom slice, the rest lie where they lay",
         [] { Tile(0, 0, 0), Tile(600, 0, -256); },
         [] { SetTileHeight(0, -128); },
         {{Slice(-256), Slice(-256), {}}}},
        {"one slice split into three",
         [] { Tile(0, 0, 0), Tile(600, 0, -128); },
         [] { SetTileHeight(1, -384); },
         {{Slice(-384), Slice(-128), {}}, {Slice(-256), Slice(-128), {}}, {Slice(-128), Slice(-128), {}}}},
        {"whole map raised four slices: each slice takes its own again, far from where it was",
         [] { Tile(0, 0, 0), Tile(600, 0, -256); },
         [] { MoveAllCorners(-512); },
         {{Slice(-768), Slice(-256), {}}, {Slice(-640), Slice(-128), {}}}},
        {"tile sloped: the new triangle shows the slice's texture at its heights",
         [] { Tile(0, 0, 0), Tile(600, 0, -128); },
         [] { SetCorner(0, 2, -64); },
         {{Slice(-128), Slice(-128), {}},
          {{{600, -64, 0}, {600, -64, 600}, {600, 0, 0}},
           Slice(-128),
           {{0.5, 0}, {0.5, 1}, {0, 0}, {0, 0}}}}},
        {"sloped map raised: the triangle moves with its texture",
         [] { Tile(0, 0, 0), Tile(600, 0, -128), SetCorner(0, 2, -64); },
         [] { MoveAllCorners(-64); },
         {{Slice(-192), Slice(-128), {}},
          {{{600, -128, 0}, {600, -128, 600}, {600, -64, 0}},
           {{600, -64, 0}, {600, -64, 600}, {600, 0, 0}},
           {}}}},
        {"a wall without area takes the slice it lies on",
         [] { Tile(0, 0, 0), Tile(600, 0, -256); },
         [] { SetCorner(0, 1, -64), SetCorner(0, 2, -64); },
         {{Slice(-256), Slice(-256), {}},
          {Slice(-128), Slice(-128), {}},
          {{{600, -64, 0}, {600, -64, 600}, {600, -64, 0}},
           Slice(-128),
           {{0.5, 0}, {0.5, 1}, {0.5, 0}, {0, 0}}}}},
        {"no wall on the edge before: untextured",
         [] { Tile(0, 0, 0), Tile(600, 0, 0); },
         [] { SetTileHeight(1, -128); },
         {{Slice(-128), {}, {}}}},
        {"the step turned round: the wall faces the other tile, untextured",
         [] { Tile(0, 0, 0), Tile(600, 0, -128); },
         [] { SetTileHeight(1, 128); },
         {{{{600, 0, 600}, {600, 0, 0}, {600, 128, 0}, {600, 128, 600}}, {}, {}}}},
        {"a wall on another edge is no predecessor",
         [] { Tile(0, 0, 0), Tile(600, 0, -128), Tile(0, 600, 0); },
         [] { SetTileHeight(1, 0), SetTileHeight(2, -128); },
         {{{{600, -128, 600}, {0, -128, 600}, {0, 0, 600}, {600, 0, 600}}, {}, {}}}},
    };
    return cases;
}

// Resets the document before each test and seeds the random source with 11, so default wall
// colours repeat from run to run; the recording host is in place for the whole test.
class WallsOnEdgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetDocument();
        SeedRandom(11);
    }
    ScopedRecordingHost host;
};

// Runs each edge case twice, once with RegenerateWalls and once with RegenerateWallsLiteral, and
// both must give the same walls and textures.
TEST_F(WallsOnEdgeTest, MovedWallsTakeAfterTheirEdge) {
    for (const EdgeCase& c : EdgeCases()) {
        SCOPED_TRACE(c.name);
        for (bool plain : {false, true}) {
            // Each pass rebuilds from an empty document, so the first pass's walls cannot serve as
            // predecessors in the second.
            ResetDocument();
            c.build();
            // The first regeneration makes the walls that get painted. After the edit, the second
            // regeneration moves them into the previous bank, where the new walls look for
            // predecessors.
            RegenerateWalls();
            PaintWalls();
            const std::vector<Painted> before = Snapshot();
            c.edit();
            plain ? RegenerateWallsLiteral() : RegenerateWalls();
            // Checks the count first, so that every remaining wall must match a distinct expected
            // entry.
            ASSERT_EQ(doc.numWalls, static_cast<int>(c.expected.size())) << (plain ? "plain" : "indexed");
            for (int w = 0; w < doc.numWalls; ++w) {
                const Corners now = CornersOf(w);
                const NewWall* want = nullptr;
                // Matches the wall by its exact corner list; if two expected entries were
                // identical the later would be used.
                for (const NewWall& e : c.expected)
                    if (e.corners == now) want = &e;
                ASSERT_NE(want, nullptr) << "unexpected wall " << Describe(now);
                const MapPolygon& wall = ActiveWalls()[w];
                if (want->from.empty()) {
                    EXPECT_EQ(wall.textureState, TEXTURE_STATE_UNTEXTURED) << Describe(now);
                    continue;
                }
                const Painted* old = nullptr;
                // Looks up the predecessor in the pre-edit snapshot by its corner list, so the
                // check does not depend on where the old wall sat in the table.
                for (const Painted& p : before)
                    if (p.corners == want->from) old = &p;
                ASSERT_NE(old, nullptr) << "no previous wall " << Describe(want->from);
                EXPECT_EQ(wall.textureState, TEXTURE_STATE_TEXTURED) << Describe(now);
                EXPECT_EQ(wall.TexId, old->wall.TexId) << Describe(now);
                EXPECT_EQ(std::memcmp(wall.colour, old->wall.colour, 3), 0) << Describe(now);
                // All four uv pairs are compared, triangles included. The tolerance of 1e-12
                // allows for uv worked out from heights and not copied.
                for (int k = 0; k < 4; ++k) {
                    const TexCoord expected = want->uv.empty() ? old->wall.uv[k] : want->uv[k];
                    EXPECT_NEAR(wall.uv[k].u, expected.u, 1e-12) << Describe(now) << " corner " << k;
                    EXPECT_NEAR(wall.uv[k].v, expected.v, 1e-12) << Describe(now) << " corner " << k;
                }
            }
        }
    }
}

// A regeneration of an unchanged map gives the same bytes, whatever the walls held.
// A tile moved next to a sloped tile: the step beside it gains a triangle where the
// block had only a quad, and the triangle shows the quad's texture at its heights.
TEST_F(WallsOnEdgeTest, MovedTileLendsItsWallToATriangleAtItsHeights) {
    // The high tile is at the origin at -128 and the middle tile east of it at 0. The sloped tile
    // sits two tiles south of the middle one with corners 2 and 3 at -64, so it is not yet next to
    // any step and only one wall exists.
    const int high = Tile(0, 0, -128);
    Tile(600, 0, 0);
    const int sloped = Tile(600, 1200, 0);
    SetCorner(sloped, 2, -64);
    SetCorner(sloped, 3, -64);
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, 1); // on the middle tile's edge with the high one
    MapPolygon& quad = ActiveWalls()[0];
    quad.textureState = TEXTURE_STATE_TEXTURED;
    quad.TexId = 3;
    SelectPolygons({high}, {});
    // Moves the high tile two tiles along z, next to the sloped tile; the old quad lies on the
    // edge it left, and the new step there must take after it.
    ASSERT_TRUE(EditMoveSelection(0, 2)); // beside the sloped tile
    const Corners triangle = {{600, -64, 1200}, {600, 0, 1200}, {600, -64, 1800}};
    // The triangle spans heights -64 to 0 inside a quad that ran from -128 to 0, so its v values
    // are 0.5 and 1: -64 is halfway down and 0 is the bottom.
    const TexCoord expected[4] = {{1, 0.5}, {1, 1}, {0, 0.5}, {0, 1}};
    int found = 0;
    for (int w = 0; w < doc.numWalls; ++w) {
        const MapPolygon& wall = ActiveWalls()[w];
        EXPECT_EQ(wall.textureState, TEXTURE_STATE_TEXTURED) << Describe(CornersOf(w));
        EXPECT_EQ(wall.TexId, 3) << Describe(CornersOf(w));
        // Only one wall is checked pair by pair, but every wall after the move must be textured
        // with TexId 3.
        if (CornersOf(w) != triangle) continue;
        ++found;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(wall.uv[k].u, expected[k].u, 1e-12) << "corner " << k;
            EXPECT_NEAR(wall.uv[k].v, expected[k].v, 1e-12) << "corner " << k;
        }
    }
    EXPECT_EQ(found, 1);
}

// The same beside a tile sloped away from a level edge: the triangle closing the step
// has no area and faces no way, and still takes the block's wall.
TEST_F(WallsOnEdgeTest, MovedTileLendsItsWallToATriangleWithoutArea) {
    // Only corner 2 of the far tile is raised here, so the step beside it closes with a flat
    // triangle whose first and third corners coincide.
    const int high = Tile(0, 0, -128);
    Tile(600, 0, 0);
    const int sloped = Tile(600, 1200, 0);
    SetCorner(sloped, 2, -64);
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, 1);
    ActiveWalls()[0].textureState = TEXTURE_STATE_TEXTURED;
    ActiveWalls()[0].TexId = 3;
    SelectPolygons({high}, {});
    ASSERT_TRUE(EditMoveSelection(0, 2));
    const Corners flat = {{600, 0, 1800}, {600, 0, 1200}, {600, 0, 1800}};
    int found = 0;
    for (int w = 0; w < doc.numWalls; ++w) {
        EXPECT_EQ(ActiveWalls()[w].textureState, TEXTURE_STATE_TEXTURED) << Describe(CornersOf(w));
        EXPECT_EQ(ActiveWalls()[w].TexId, 3) << Describe(CornersOf(w));
        // The bool adds as 0 or 1, so found counts the walls with exactly these corners.
        found += CornersOf(w) == flat;
    }
    EXPECT_EQ(found, 1);
}

TEST_F(WallsOnEdgeTest, UnchangedRegenerationKeepsEveryByte) {
    // Four tiles at different heights, with one sloped corner on tile 0 and one on tile 3, so both
    // quads and triangles appear.
    Tile(0, 0, 0), Tile(600, 0, -256), Tile(0, 600, -384), Tile(600, 600, 0);
    SetCorner(0, 2, -128);
    SetCorner(3, 0, -64);
    RegenerateWalls();
    PaintWalls();
    // Set after painting; an exact byte match later shows that this value survived two
    // regenerations, copied from wall to wall.
    ActiveWalls()[1].uv[2] = {0.3, 0.7}; // a coordinate no rule would give
    // The first regeneration moves the painted walls to the previous bank and has the new walls
    // inherit from them; the second must repeat that result byte for byte.
    RegenerateWalls();
    const std::vector<uint8_t> once = MapBytes();
    RegenerateWalls();
    EXPECT_EQ(MapBytes(), once);
}

// Checks PlaceOfWall against corner lists made by hand. The two quads have the same ends and band
// and differ only in side (-1 and 1), the wall without area gets side 0, and corners on three
// ground points or on only one are refused.
TEST_F(WallsOnEdgeTest, PlaceOfWallNamesItsEdgeSideAndBand) {
    struct PlaceCase {
        const char* name;
        Corners corners;
        bool found;
        WallPlace place;
    };
    const PlaceCase cases[] = {
        {"quad, ends in ground-key order",
         {{600, -128, 600}, {600, -128, 0}, {600, 0, 0}, {600, 0, 600}},
         true,
         {600, 0, 600, 600, -1, -128, 0}},
        {"the same quad turned round",
         {{600, -128, 0}, {600, -128, 600}, {600, 0, 600}, {600, 0, 0}},
         true,
         {600, 0, 600, 600, 1, -128, 0}},
        {"triangle", {{0, -64, 600}, {600, -64, 600}, {0, 0, 600}}, true, {0, 600, 600, 600, 1, -64, 0}},
        {"no area", {{600, 0, 0}, {600, 0, 600}, {600, 0, 0}}, true, {600, 0, 600, 600, 0, 0, 0}},
        {"three ground points", {{0, 0, 0}, {600, 0, 0}, {600, -128, 600}}, false, {}},
        {"one ground point", {{0, 0, 0}, {0, -128, 0}, {0, -64, 0}}, false, {}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A local side table whose entry k holds corner k, so vertexIndex[k] = k reproduces the
        // corner list.
        SideVertex side[4];
        MapPolygon wall = {};
        wall.vertexCount = static_cast<int32_t>(c.corners.size());
        for (size_t k = 0; k < c.corners.size(); ++k) {
            side[k] = {static_cast<int16_t>(c.corners[k].x), static_cast<int16_t>(c.corners[k].y),
                       static_cast<int16_t>(c.corners[k].z), 0};
            wall.vertexIndex[k] = static_cast<uint16_t>(k);
        }
        WallPlace place = {};
        ASSERT_EQ(PlaceOfWall(wall, side, &place), c.found);
        if (!c.found) continue;
        EXPECT_EQ(place.x0, c.place.x0);
        EXPECT_EQ(place.z0, c.place.z0);
        EXPECT_EQ(place.x1, c.place.x1);
        EXPECT_EQ(place.z1, c.place.z1);
        EXPECT_EQ(place.side, c.place.side);
        EXPECT_EQ(place.top, c.place.top);
        EXPECT_EQ(place.bottom, c.place.bottom);
    }
    // A corner index outside the side-vertex table.
    SideVertex side[4] = {};
    // vertexIndex[1] points one past the side-vertex table, and PlaceOfWall must report no place
    // for such a wall.
    MapPolygon wall = {};
    wall.vertexCount = 3;
    wall.vertexIndex[1] = MAX_SIDE_VERTICES;
    WallPlace place;
    EXPECT_FALSE(PlaceOfWall(wall, side, &place));
}

// A fully textured level: ground at 0 on 9 x 9 tiles, a 3 x 3 plateau 256 up, a
// one-tile pit and a one-tile pillar 256 down and up, every floor and wall textured with
// one of two textures that lie clean in video memory.
constexpr int kSide = 9;
// Row-major cell number on the 9 x 9 grid. The steps also use it as a floor index, which works
// because BuildTexturedLevel adds the tiles in this order.
int CellOf(int cx, int cz) {
    return cz * kSide + cx;
}
// Cells 2 to 4 in both directions: the 3 x 3 plateau.
bool OnPlateau(int cx, int cz) {
    return cx >= 2 && cx <= 4 && cz >= 2 && cz <= 4;
}
// The pit is cell (7, 1) and the pillar cell (7, 6), both away from the plateau.
constexpr int kPit = 1 * kSide + 7;
constexpr int kPillar = 6 * kSide + 7;

// Two 4-bit textures of 64 x 64 at x 320 and 384, with their colour tables at x 320 and 336 on row
// 480. Each slot's TexId equals its slot, so TexId 0 and 1 both name a loaded texture.
void TwoCleanTextures() {
    TextureCount = 2;
    for (int slot = 0; slot < 2; ++slot) {
        TextureSlot& t = Textures[slot];
        t = TextureSlot{};
        t.TimFlags = TIM_MODE_4BIT;
        t.p = {static_cast<int16_t>(320 + 64 * slot), 0, 64, 64};
        t.ClutRect = {static_cast<int16_t>(320 + 16 * slot), 480, 16, 1};
        std::snprintf(t.FileName, sizeof t.FileName, "wall%d.tim", slot);
        t.TexId = slot;
    }
}

// Negative y is up: the plateau and the pillar stand at -256 and the pit lies at 256. Floors and
// walls alternate between the two textures by index, so nothing starts untextured.
void BuildTexturedLevel() {
    ResetDocument();
    TwoCleanTextures();
    for (int cz = 0; cz < kSide; ++cz)
        for (int cx = 0; cx < kSide; ++cx) {
            const int f = CellOf(cx, cz);
            const int y = OnPlateau(cx, cz) ? -256 : f == kPit ? 256 : f == kPillar ? -256 : 0;
            Tile(cx * TILESIZE, cz * TILESIZE, y);
        }
    RegenerateWalls();
    for (int f = 0; f < doc.numFloors; ++f)
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED, doc.floors[f].TexId = f % 2;
    for (int w = 0; w < doc.numWalls; ++w)
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED, ActiveWalls()[w].TexId = w % 2;
}

// The level check's untextured finding, "" when there is none.
std::string UntexturedFinding() {
    // Returns only the first untextured finding; other kinds of finding are ignored.
    for (const LevelCheckFinding& f : CheckLevel())
        if (f.kind == CHECK_UNTEXTURED) return f.message;
    return "";
}

// Selects the given floors and no walls.
void SelectFloors(const std::vector<int>& floors) {
    SelectPolygons(floors, {});
}

// The plateau's floors wherever it went (block edits renumber the floors; the pillar
// stays on its cell).
std::vector<int> PlateauFloors() {
    // Takes every floor whose first corner is at -256 or higher, leaving out the pillar by its
    // cell (x 4200, z 3600), which stands at the same height.
    std::vector<int> floors;
    for (int f = 0; f < doc.numFloors; ++f) {
        const MapVertex& v = doc.vertices[doc.floors[f].vertexIndex[0]];
        if (v.y <= -256 && !(v.x == 7 * TILESIZE && v.z == 6 * TILESIZE)) floors.push_back(f);
    }
    return floors;
}

// Shared by both textured-level tests; the sample test sets it back to 0 before use.
double fakeNow = 0;
double FakeClock() {
    return fakeNow;
}

// Each step is an edit that changes heights or moves blocks. It must leave no untextured wall, and
// undo and redo must give back the exact bytes before and after it.
TEST_F(WallsOnEdgeTest, TexturedLevelStaysTexturedThroughHeightAndBlockEdits) {
    BuildTexturedLevel();
    ASSERT_EQ(UntexturedFinding(), "");
    undoHistory.Reset();
    undoHistory.SetClock(FakeClock);
    struct Step {
        const char* name;
        std::function<bool()> edit;
        bool floorReset = false; // re-adding a tile leaves its floor untextured
    };
    const Step steps[] = {
        {"Raise Selection of every floor", [] { return SelectAllFloors(), EditRaiseSelection(); }},
        {"Lower Selection of every floor", [] { return SelectAllFloors(), EditLowerSelection(); }},
        {"Raise Selection of the pit", [] { return SelectFloors({kPit}), EditRaiseSelection(); }},
        {"Up on an edge of the pit",
         [] { return SelectFloors({kPit}), doc.workPlane.y = 192, EditMoveEdge(-HEIGHT_STEP, 0); }},
        {"Dn on another edge of the pit",
         [] { return SelectFloors({kPit}), doc.workPlane.y = 192, EditMoveEdge(HEIGHT_STEP, 1); }},
        {"Up on an edge of the pillar",
         [] { return SelectFloors({kPillar}), doc.workPlane.y = -256, EditMoveEdge(-HEIGHT_STEP, 2); }},
        {"Dn on the same edge of the pillar",
         [] { return SelectFloors({kPillar}), doc.workPlane.y = -320, EditMoveEdge(HEIGHT_STEP, 2); }},
        {"the plateau moved a tile east",
         [] { return SelectFloors(PlateauFloors()), EditMoveSelection(1, 0); }},
        {"the plateau turned",
         [] { return SelectFloors(PlateauFloors()), EditTurnSelection(TURN_CLOCKWISE); }},
        {"the plateau turned back",
         [] { return SelectFloors(PlateauFloors()), EditTurnSelection(TURN_ANTICLOCKWISE); }},
        {"the plateau moved on east", [] { return SelectFloors(PlateauFloors()), EditMoveSelection(1, 0); }},
        {"a drag re-adding the pit higher (its floor untextured, as adding a tile makes it)",
         [] {
             // The work-plane height is the height of the re-added pit, 64, which is higher than
             // its 256.
             doc.workPlane.y = 64;
             return EditAddTiles({7 * TILESIZE, 2 * TILESIZE, 8 * TILESIZE, 1 * TILESIZE});
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        fakeNow += 100; // every step on its own
        const std::vector<uint8_t> before = MapBytes();
        const int wallsBefore = doc.numWalls;
        // The edit must report success before its walls are checked.
        ASSERT_TRUE(step.edit());
        EXPECT_NE(doc.numWalls, 0);
        int untexturedWalls = 0;
        for (int w = 0; w < doc.numWalls; ++w)
            untexturedWalls += ActiveWalls()[w].textureState != TEXTURE_STATE_TEXTURED;
        EXPECT_EQ(untexturedWalls, 0) << wallsBefore << " walls before, " << doc.numWalls << " after";
        // After the tile drag the new floor is untextured on purpose, so the level check and the
        // export are checked only for the other steps.
        if (!step.floorReset) {
            EXPECT_EQ(UntexturedFinding(), "");
            PsxExportFiles files;
            EXPECT_TRUE(BuildPsxExport(files));
        }
        // The step holds the walls as they were and as they became.
        const std::vector<uint8_t> after = MapBytes();
        // Undo must restore the walls as they were, and redo the walls as they became, compared as
        // whole map bytes.
        ASSERT_TRUE(undoHistory.Undo());
        EXPECT_EQ(MapBytes(), before);
        ASSERT_TRUE(undoHistory.Redo());
        EXPECT_EQ(MapBytes(), after);
    }
    // Clears the fake clock so later tests in the process do not use it.
    undoHistory.SetClock(nullptr);
}

// The sample courtyard as the build makes it (textured floors and walls, a ramp, steps
// and a pool): every floor raised a step and lowered again.
TEST_F(WallsOnEdgeTest, SampleLevelStaysTexturedThroughRaiseAndLower) {
    const std::string folder = std::string(MAPEDIT_BINARY_DIR) + "/tims";
    const std::string map = std::string(MAPEDIT_BINARY_DIR) + "/samples/courtyard.map";
    // Skips when the build made no sample level; the textures are set and scanned before the map
    // loads.
    if (!FileExists(map)) GTEST_SKIP() << "no sample level in this build";
    ASSERT_TRUE(SetTextureDirectory(folder.c_str()));
    ScanTextureDirectory(TextureDirectory);
    ASSERT_TRUE(LoadMap(map.c_str()));
    ASSERT_GT(doc.numWalls, 0);
    // The loaded sample must start with no untextured finding, or a failure after the edits would
    // say nothing.
    ASSERT_EQ(UntexturedFinding(), "");
    undoHistory.Reset();
    fakeNow = 0;
    undoHistory.SetClock(FakeClock);
    // Raise, lower, lower, raise: the map goes one step up, back, one step down, and back to where
    // it began.
    for (bool raise : {true, false, false, true}) {
        SCOPED_TRACE(raise ? "raised" : "lowered");
        fakeNow += 100;
        SelectAllFloors();
        ASSERT_TRUE(raise ? EditRaiseSelection() : EditLowerSelection());
        EXPECT_EQ(UntexturedFinding(), "");
        PsxExportFiles files;
        EXPECT_TRUE(BuildPsxExport(files));
    }
    undoHistory.SetClock(nullptr);
    // Leaves no textures registered for the tests that follow.
    TextureCount = 0;
}

} // namespace
