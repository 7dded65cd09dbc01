// psx_look_test.cpp — the console-look renderer: dither and modulation, texel fetching
// through pages and colour tables, the triangle fill rule, affine texels on a quad seen
// at an angle, transparency, drawing order, the visible set, the near plane, and a
// golden frame of a small level.
//
// To regenerate the golden frame after a deliberate change of the renderer:
//     MAPEDIT_UPDATE_GOLDEN=1 build/psx_look_test --gtest_filter='*Golden*'
// then look at tests/golden/psx_look_fixture.png before committing it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/png_file.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/walls.h"
#include "export/level_check.h"
#include "export/pvs_sight.h"
#include "psxlook/psx_gpu.h"
#include "psxlook/psx_look.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "tests/support/tim_image.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"

namespace {

// 15-bit colour from 5-bit channels.
constexpr uint16_t Rgb15(int r, int g, int b) {
    return static_cast<uint16_t>(r | g << 5 | b << 10);
}

// ---- Modulation and dither ------------------------------------------------------------

// The console's dither offsets, by row and column, from the hardware's description.
const int CONSOLE_DITHER[4][4] = {{-4, 0, -3, 1}, {2, -2, 3, -1}, {-3, 1, -4, 0}, {3, -1, 2, -2}};

// A red texel of 16 is 128 on the 8-bit scale, so with a vertex red of c the modulated
// value is exactly c; shading c = 80 + j for j = 0..7 gives 10, or 9 where j < -offset,
// or 11 where j >= 8 - offset. Counting the 11s and 9s recovers each cell's offset.
TEST(PsxShade, DitherOffsetsFollowTheConsoleMatrixByScreenPosition) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            int above = 0, below = 0;
            for (int j = 0; j < 8; ++j) {
                const int red = PsxShadeTexel(Rgb15(16, 0, 0), 80 + j, 128, 128, x, y) & 31;
                ASSERT_GE(red, 9);
                ASSERT_LE(red, 11);
                above += red == 11;
                below += red == 9;
            }
            EXPECT_EQ(above - below, CONSOLE_DITHER[y & 3][x & 3]) << "pixel " << x << "," << y;
        }
    }
    // The offsets themselves, and the clamping at both ends of the 8-bit range.
    EXPECT_EQ(0, std::memcmp(PSX_DITHER, CONSOLE_DITHER, sizeof CONSOLE_DITHER));
    EXPECT_EQ(PsxShadeTexel(Rgb15(1, 1, 1), 0, 0, 0, 0, 0), 0);               // 0 - 4 holds at 0
    EXPECT_EQ(PsxShadeTexel(Rgb15(31, 31, 31), 255, 255, 255, 2, 1), 0x7FFF); // 255 + 3 holds at 255
}

// Texel red 20 (160), green 10 (80), blue 31 (248), shaded at two screen cells: (1, 0),
// whose offset is 0, and (0, 0), whose offset is -4. Worked by hand:
//   colour 64:  160*64/128 = 80 -> 10 (76 -> 9);  80*64/128 = 40 -> 5 (36 -> 4);
//               248*64/128 = 124 -> 15 (120 -> 15)
//   colour 128: 160 -> 20 (156 -> 19); 80 -> 10 (76 -> 9); 248 -> 31 (244 -> 30)
//   colour 255: 160*255/128 = 318, clamped 255 -> 31 (251 -> 31); 80*255/128 = 159 -> 19
//               (155 -> 19); 248*255/128 = 494, clamped 255 -> 31 (251 -> 31)
TEST(PsxShade, TexelIsModulatedByTheColourWith128AsUnchanged) {
    struct Row {
        int colour;
        uint16_t atOffsetZero, atOffsetMinusFour;
    };
    const Row rows[] = {
        {64, Rgb15(10, 5, 15), Rgb15(9, 4, 15)},
        {128, Rgb15(20, 10, 31), Rgb15(19, 9, 30)},
        {255, Rgb15(31, 19, 31), Rgb15(31, 19, 31)},
    };
    const uint16_t texel = Rgb15(20, 10, 31) | 0x8000; // the semi-transparency bit plays no part
    for (const Row& row : rows) {
        const int c = row.colour;
        EXPECT_EQ(PsxShadeTexel(texel, c, c, c, 1, 0), row.atOffsetZero) << "colour " << c;
        EXPECT_EQ(PsxShadeTexel(texel, c, c, c, 0, 0), row.atOffsetMinusFour) << "colour " << c;
        EXPECT_EQ(PsxShadeTexel(texel, c, c, c, 5, 4), row.atOffsetZero) << "colour " << c << ", next block";
    }
    // Each channel takes its own colour.
    EXPECT_EQ(PsxShadeTexel(texel, 64, 128, 255, 1, 0), Rgb15(10, 10, 31));
}

// ---- Texel fetching --------------------------------------------------------------------

TEST(PsxGpu, TexelsComeFromThePageAndTheColourTableInVideoMemory) {
    static PsxVram vram;
    std::memset(&vram, 0, sizeof vram);
    // A 4-bit page at (128, 256): the word at page column 2 of row 3 holds pixels 8..11.
    vram.words[256 + 3][128 + 2] = 0xC3A5;
    for (int i = 0; i < 16; ++i)
        vram.words[500][32 + i] = static_cast<uint16_t>(0x100 + i); // colour table at (32, 500)
    // An 8-bit page at (960, 0) whose colour table lies at (16, 501).
    vram.words[7][960 + 5] = 0x12F0;
    vram.words[501][16 + 0xF0] = 0x7001;
    vram.words[501][16 + 0x12] = 0x7002;
    // A 16-bit page at (960, 0): columns past 63 words wrap to the left of video memory.
    vram.words[9][960 + 63] = 0x1234;
    vram.words[9][(960 + 64) & 1023] = 0x4321;

    struct Row {
        const char* what;
        PsxTexturePage page;
        int u, v;
        uint16_t texel;
    };
    const Row rows[] = {
        {"4-bit, low nibble is the leftmost", {128, 256, TIM_MODE_4BIT, 32, 500}, 8, 3, 0x105},
        {"4-bit, second nibble", {128, 256, TIM_MODE_4BIT, 32, 500}, 9, 3, 0x10A},
        {"4-bit, high nibble", {128, 256, TIM_MODE_4BIT, 32, 500}, 11, 3, 0x10C},
        {"4-bit, table x below its 16-word step", {128, 256, TIM_MODE_4BIT, 37, 500}, 8, 3, 0x105},
        {"8-bit, low byte", {960, 0, TIM_MODE_8BIT, 16, 501}, 10, 7, 0x7001},
        {"8-bit, high byte", {960, 0, TIM_MODE_8BIT, 16, 501}, 11, 7, 0x7002},
        {"16-bit, direct", {960, 0, TIM_MODE_16BIT, 0, 0}, 63, 9, 0x1234},
        {"16-bit, wrapped at the memory's edge", {960, 0, TIM_MODE_16BIT, 0, 0}, 64, 9, 0x4321},
        {"16-bit, coordinates keep 8 bits", {960, 0, TIM_MODE_16BIT, 0, 0}, 256 + 63, 256 + 9, 0x1234},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PsxFetchTexel(vram, row.page, row.u, row.v), row.texel) << row.what;
}

// ---- The triangle fill rule ------------------------------------------------------------

// Pixels of a cleared frame that a drawing changed.
std::vector<std::pair<int, int>> Covered(const std::vector<uint16_t>& frame) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < PSX_SCREEN_HEIGHT; ++y)
        for (int x = 0; x < PSX_SCREEN_WIDTH; ++x)
            if (frame[y * PSX_SCREEN_WIDTH + x] != 0) out.emplace_back(x, y);
    return out;
}

TEST(PsxGpu, TwoTrianglesOfASquareFillItsPixelsOnceAndTooLargeTrianglesAreLeftOut) {
    static PsxVram vram;
    std::memset(&vram, 0, sizeof vram);
    const PsxTexturePage page{0, 0, TIM_MODE_16BIT, 0, 0};
    for (int v = 0; v < 256; ++v)
        for (int u = 0; u < 256; ++u)
            vram.words[v][u] = Rgb15(31, 31, 31);
    auto corner = [](int x, int y) { return PsxCorner{x, y, 0, 0, 128, 128, 128}; };

    // The square from (5, 5) to (15, 15) as a quad's triangles (points 0, 1, 2 and
    // 1, 2, 3, in both windings): the 10 x 10 pixels from (5, 5) to (14, 14).
    std::vector<uint16_t> frame(PSX_SCREEN_WIDTH * PSX_SCREEN_HEIGHT, 0);
    const PsxCorner q[4] = {corner(5, 5), corner(15, 5), corner(5, 15), corner(15, 15)};
    PsxDrawTriangle(frame.data(), vram, page, q[0], q[1], q[2]);
    PsxDrawTriangle(frame.data(), vram, page, q[1], q[2], q[3]);
    std::vector<std::pair<int, int>> expected;
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            expected.emplace_back(x, y);
    EXPECT_EQ(Covered(frame), expected);

    // Corners further apart than 1023 across or 511 down: the GPU draws nothing.
    struct Row {
        PsxCorner a, b, c;
        bool drawn;
    };
    const Row rows[] = {
        {corner(-800, 0), corner(223, 0), corner(0, 100), true},
        {corner(-800, 0), corner(224, 0), corner(0, 100), false},
        {corner(0, -300), corner(100, 211), corner(0, 100), true},
        {corner(0, -300), corner(100, 212), corner(0, 100), false},
    };
    for (const Row& row : rows) {
        std::fill(frame.begin(), frame.end(), 0);
        PsxDrawTriangle(frame.data(), vram, page, row.a, row.b, row.c);
        EXPECT_EQ(!Covered(frame).empty(), row.drawn) << row.b.x << "," << row.b.y;
    }
}

// ---- Whole frames ------------------------------------------------------------------------

class PsxLookTest : public ::testing::Test {
  protected:
    ScopedRecordingHost host;
    std::vector<uint16_t> frame = std::vector<uint16_t>(PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT, 0);
    PsxLookStats stats{};

    void SetUp() override {
        ResetDocument();
        TextureCount = 0;
        SetTextureDirectory("/textures");
        doc.previewY = 0; // the eye at the world's origin, looking along -z
    }
    void TearDown() override { TextureCount = 0; }

    static int LoadTexture(const Tim& tim, const char* name) {
        const std::vector<uint8_t> bytes = tim.Bytes();
        const std::string path = std::string("/textures//") + name;
        return LoadTimFromBytes(bytes.data(), bytes.size(), path.c_str());
    }
    // A 16 x 16 16-bit texture of one colour at video memory x `vramX`.
    static int SolidTexture(uint16_t colour, int vramX, const char* name) {
        Tim tim;
        tim.x = static_cast<int16_t>(vramX);
        tim.fileWidth = tim.height = 16;
        for (int i = 0; i < 16 * 16; ++i)
            tim.pixels.push_back(static_cast<uint8_t>(colour)), tim.pixels.push_back(colour >> 8);
        return LoadTexture(tim, name);
    }
    // A floor tile with corner (x, y, z), textured with `slot`, whose corners' exported
    // colour bytes are all `colour` (the export keeps trunc(component x 70)).
    static int Tile(int x, int y, int z, int slot, int colour = 128) {
        const int f =
            AddFloorTile({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0});
        MapPolygon& p = doc.floors[f];
        p.textureState = TEXTURE_STATE_TEXTURED;
        p.TexId = slot;
        const float component = (static_cast<float>(colour) + 0.5f) / 70.0f;
        for (int k = 0; k < 4; ++k)
            doc.vertexColours[p.vertexIndex[k]] = {component, component, component};
        return f;
    }
    bool Render() { return RenderPsxLook(frame.data(), &stats); }
    uint16_t Pixel(int x, int y) const { return frame[y * PSX_LOOK_WIDTH + x]; }
};

// One floor tile from x -300 to 300 at height 200, z -1200 to -600, seen from the eye at
// the origin looking along -z. With focal length F = 120 / tan(22.5 deg) = 289.7056
// pixels, a corner at (x, 200, z) lies at window (160 + F x / z, 120 - F 200 / z):
//   v0 (-300, -1200) -> (232.43, 168.28) -> (232, 168)
//   v1 ( 300, -1200) -> ( 87.57, 168.28) -> ( 87, 168)
//   v2 ( 300,  -600) -> ( 15.15, 216.57) -> ( 15, 216)
//   v3 (-300,  -600) -> (304.85, 216.57) -> (304, 216)
// The record takes the corners in the order v3, v2, v0, v1 with texels (0, 31),
// (31, 31), (0, 0), (31, 0) of the 32 x 32 texture; the console draws the triangles
// (v3, v2, v0) and (v2, v0, v1).
// Pixel (160, 192): in the first triangle. From v0, the pixel is at (-72, 24) = s (72, 48)
// + t (-217, 48) with v3 - v0 = (72, 48) and v2 - v0 = (-217, 48): s + t = 1/2 and
// 72 s - 217 t = -72, so t = 108/289 and s = 73/578. u = 31 t = 11.58 -> 11;
// v = 31 (s + t) = 15.5 -> 15. A perspective-correct mapping would give v = 20 there
// (the floor point seen on that row lies at z = -805).
// Pixel (300, 215): by the near edge's right end, (68, 47) from v0: s + t = 47/48 and
// 72 s - 217 t = 68, so t = 2.5/289; u = 31 t = 0.27 -> 0, v = 31 (47/48) = 30.35 -> 30.
// Pixel (60, 200): in the second triangle. From v2, (45, -16) = s (217, -48) + t (72, -48)
// with v0 - v2 and v1 - v2: s + t = 1/3 and 145 s = 21, so s = 21/145, t = 82/435.
// u = 31 (1 - s - t) + 31 t = 31 (2/3 + 82/435) = 26.51 -> 26; v = 31 (2/3) = 20.67 -> 20.
TEST_F(PsxLookTest, QuadSeenAtAnAngleShowsTheAffineTexel) {
    Tim tim; // texel (u, v) has red u, green v and blue 1
    tim.x = 320;
    tim.fileWidth = tim.height = 32;
    for (int v = 0; v < 32; ++v)
        for (int u = 0; u < 32; ++u) {
            const uint16_t c = Rgb15(u, v, 1);
            tim.pixels.push_back(static_cast<uint8_t>(c)), tim.pixels.push_back(c >> 8);
        }
    ASSERT_EQ(LoadTexture(tim, "coords.tim"), 0);
    Tile(-300, 200, -1200, 0);

    double x, y, depth;
    ASSERT_TRUE(PsxLookProject(-300, 200, -1200, x, y, depth));
    EXPECT_NEAR(x, 232.426, 1e-3);
    EXPECT_NEAR(y, 168.284, 1e-3);
    EXPECT_NEAR(depth, 1200.0, 1e-9);

    ASSERT_TRUE(Render());
    EXPECT_EQ(stats.cameraFloor, -1);
    EXPECT_EQ(stats.drawn, 1);
    struct Row {
        int x, y, u, v;
    };
    const Row rows[] = {{160, 192, 11, 15}, {60, 200, 26, 20}, {232, 168, 0, 0}, {300, 215, 0, 30}};
    for (const Row& row : rows)
        EXPECT_EQ(Pixel(row.x, row.y), PsxShadeTexel(Rgb15(row.u, row.v, 1), 128, 128, 128, row.x, row.y))
            << "pixel " << row.x << "," << row.y << " should show texel " << row.u << "," << row.v;
    // Outside the quad's pixels: the far edge's row above and the near edge's row.
    EXPECT_EQ(Pixel(160, 167), 0);
    EXPECT_EQ(Pixel(160, 216), 0);
    EXPECT_TRUE(host.messages.empty());
}

// A 4-bit texture whose colour table entry 0 is 0x0000 (transparent) and entry 1 is
// 0x8000 (black with the semi-transparency bit: drawn, as black), over a far tile of
// one colour.
TEST_F(PsxLookTest, TexelZeroIsTransparentAndBlackWithItsTopBitIsDrawn) {
    Tim tim;
    tim.flags = TIM_MODE_4BIT | 8;
    tim.clut = std::vector<uint16_t>(16, Rgb15(0, 31, 0));
    tim.clut[0] = 0x0000;
    tim.clut[1] = 0x8000;
    tim.clutX = 0, tim.clutY = 480;
    tim.x = 384;
    tim.fileWidth = 4; // 16 pixels
    tim.height = 16;
    // Columns 0..7 index 0, columns 8..15 index 1.
    for (int v = 0; v < 16; ++v)
        for (int w = 0; w < 8; ++w)
            tim.pixels.push_back(w < 4 ? 0x00 : 0x11);
    ASSERT_EQ(LoadTexture(tim, "holes.tim"), 0);
    ASSERT_EQ(SolidTexture(Rgb15(31, 0, 0), 448, "red.tim"), 1);
    // The near tile (texel u 0 at its v3 corner, on the screen's right, to u 15 at v2),
    // and a red tile 1200 wide at height 400 from z -2400 to -1200: twice as far and twice
    // as low and wide, it fills the same screen trapezoid, drawn first.
    Tile(-300, 200, -1200, 0);
    const MapPolygon& far = doc.floors[Tile(-600, 400, -2400, 1)];
    doc.vertices[far.vertexIndex[1]].x = 600;
    doc.vertices[far.vertexIndex[2]].x = 600;
    doc.vertices[far.vertexIndex[2]].z = -1200;
    doc.vertices[far.vertexIndex[3]].z = -1200;
    ASSERT_TRUE(Render());
    EXPECT_EQ(stats.drawn, 2);

    // Pixel (280, 212) lies near v3 (texels u 0..7): transparent, the red tile shows.
    // Pixel (30, 212) lies near v2 (texels u 8..15): black is drawn over the red tile.
    EXPECT_EQ(Pixel(280, 212), PsxShadeTexel(Rgb15(31, 0, 0), 128, 128, 128, 280, 212));
    EXPECT_EQ(Pixel(30, 212), 0);
}

// Two tiles overlapping on the screen: the near one (x 0 to 600, z -1200 to -600, height
// 100) covers the left part of the far one (x -300 to 300, z -1800 to -1200, height 200).
// On row 160 the far tile spans pixels 100..219 and the near one ends at 159. Their
// average depths are 900 and 1500: the far one is drawn first whichever comes first in
// the floor table.
TEST_F(PsxLookTest, NearerPolygonIsDrawnOverTheFartherOneWhateverTheTableOrder) {
    const uint16_t nearColour = Rgb15(0, 0, 31), farColour = Rgb15(31, 0, 0);
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near tile first in the table" : "far tile first in the table");
        ResetDocument();
        doc.previewY = 0;
        TextureCount = 0;
        ASSERT_EQ(SolidTexture(nearColour, 448, "near.tim"), 0);
        ASSERT_EQ(SolidTexture(farColour, 512, "far.tim"), 1);
        if (nearFirst) Tile(0, 100, -1200, 0);
        Tile(-300, 200, -1800, 1);
        if (!nearFirst) Tile(0, 100, -1200, 0);
        ASSERT_TRUE(Render());
        EXPECT_EQ(Pixel(130, 160), PsxShadeTexel(nearColour, 128, 128, 128, 130, 160));
        EXPECT_EQ(Pixel(190, 160), PsxShadeTexel(farColour, 128, 128, 128, 190, 160)) << "far tile alone";
    }
}

// The camera over tile A (x -300..300, z -300..300) looking along -z sees tile B in range
// of A's set (z -1800..-1200) and tile C far beyond it (z -4800..-4200 at height 400, 4500 from A's
// first corner across the ground, more than the set's 3500): C is not drawn. Over no
// floor, every polygon is considered and C is drawn. Tile A has corners behind the eye
// and is left out either way.
TEST_F(PsxLookTest, OnlyTheVisibleSetOfTheFloorUnderTheCameraIsDrawn) {
    const uint16_t colourB = Rgb15(0, 31, 0), colourC = Rgb15(31, 31, 0);
    ASSERT_EQ(SolidTexture(Rgb15(31, 0, 0), 448, "a.tim"), 0);
    ASSERT_EQ(SolidTexture(colourB, 512, "b.tim"), 1);
    ASSERT_EQ(SolidTexture(colourC, 576, "c.tim"), 2);
    const int a = Tile(-300, 200, -300, 0);
    Tile(-300, 200, -1800, 1);
    Tile(-300, 400, -4800, 2);
    // Tile B spans rows 152..167, tile C rows 144..146.
    const int bY = 160, cY = 145;

    struct Row {
        const char* what;
        double eyeX;
        int cameraFloor, considered, dropped;
        bool cDrawn;
    };
    const Row rows[] = {
        {"over tile A", 0.0, a, 2, 1, false},
        {"over no floor", -400.0, -1, 3, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        doc.previewX = -row.eyeX;
        ASSERT_TRUE(Render());
        EXPECT_EQ(stats.cameraFloor, row.cameraFloor);
        EXPECT_EQ(stats.considered, row.considered);
        EXPECT_EQ(stats.dropped, row.dropped);
        const int x = static_cast<int>(160 + 289.7056 * row.eyeX / 4500.0);
        EXPECT_EQ(Pixel(x, cY) != 0, row.cDrawn) << "pixel " << x << "," << cY;
        const int bx = static_cast<int>(160 + 289.7056 * row.eyeX / 1500.0);
        EXPECT_NE(Pixel(bx, bY), 0) << "tile B is in every set";
    }
}

// With the sets in sight chosen, the camera floor's set leaves out the room behind the
// wall block: found for the frame alone, or taken from sets already built, the same.
TEST_F(PsxLookTest, TheChosenBuildersSetOfTheCameraFloorIsConsidered) {
    ASSERT_EQ(SolidTexture(Rgb15(31, 0, 0), 448, "a.tim"), 0);
    // Two rooms of 3 x 3 tiles, a block 384 high between them (column 3).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 7; ++col)
            Tile(col * 600, col == 3 ? -384 : 0, row * 600, 0);
    RegenerateWalls();
    for (int w = 0; w < doc.numWalls; ++w) {
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
        ActiveWalls()[w].TexId = 0;
    }
    doc.previewX = -900, doc.previewZ = -900; // over the west room's middle tile
    const PvsBuilder saved = VisibleSetsBuilder;
    VisibleSetsBuilder = PVS_BUILDER_NEARBY;
    ASSERT_TRUE(Render());
    const int nearby = stats.considered, floor = stats.cameraFloor;
    VisibleSetsBuilder = PVS_BUILDER_SIGHT;
    ForgetSightSets();
    ASSERT_TRUE(Render());
    const int foundAlone = stats.considered;
    ASSERT_NE(CurrentSightSets(VisibleSetsSight), nullptr);
    ASSERT_TRUE(Render());
    const int fromBuilt = stats.considered;
    FloorVisibleSet set;
    ASSERT_TRUE(LevelCheckFloorSet(floor, set));
    VisibleSetsBuilder = saved;
    EXPECT_LT(foundAlone, nearby);
    EXPECT_EQ(fromBuilt, foundAlone);
    EXPECT_EQ(static_cast<size_t>(foundAlone), set.keptFloors.size() + set.keptWalls.size());
    EXPECT_TRUE(host.messages.empty());
}

// Polygons the export would refuse are not drawn, and building their records shows no
// message: an untextured tile, and a tile whose texture is a 24-bit image (which the
// export's building step reports as an unknown depth).
TEST_F(PsxLookTest, PolygonsTheExportWouldRefuseAreLeftOutWithoutMessages) {
    ASSERT_EQ(SolidTexture(Rgb15(0, 31, 0), 448, "green.tim"), 0);
    Tim deep;
    deep.flags = TIM_MODE_24BIT;
    deep.fileWidth = deep.height = 16;
    ASSERT_EQ(LoadTexture(deep, "deep.tim"), 1);
    Tile(-300, 200, -1200, 0);
    Tile(-900, 200, -1200, 1);
    const int untextured = Tile(300, 200, -1200, 0);
    doc.floors[untextured].textureState = TEXTURE_STATE_UNTEXTURED;
    host.Clear();
    ASSERT_TRUE(Render());
    EXPECT_EQ(stats.considered, 3);
    EXPECT_EQ(stats.drawn, 1);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().caption;
    EXPECT_NE(Pixel(160, 192), 0);
}

// ---- Golden frame ------------------------------------------------------------------------

// A small level: a 4 x 3 court of tiles with a raised row, a sloped tile and a sunken
// tile, walls generated and lit by one coloured light; textures of every depth (a 4-bit
// grille with transparent holes, an 8-bit gradient and 16-bit bricks). The camera
// stands over the court and looks across it, turned and tilted down.
void BuildFixtureLevel() {
    ResetDocument();
    SeedRandom(7);
    TextureCount = 0;
    SetTextureDirectory("/textures");

    Tim grille;
    grille.flags = TIM_MODE_4BIT | 8;
    for (int k = 0; k < 16; ++k)
        grille.clut.push_back(Rgb15(8 + k, 20 - k, 4 + k));
    grille.clut[0] = 0;
    grille.clutX = 0, grille.clutY = 480;
    grille.x = 640, grille.y = 0;
    grille.fileWidth = 16, grille.height = 64; // 64 x 64
    for (int v = 0; v < 64; ++v)
        for (int w = 0; w < 32; ++w) {
            const int u = 2 * w;
            auto index = [&](int uu) { return ((uu / 8 + v / 8) % 4 == 0) ? 0 : 1 + (uu ^ v) % 15; };
            grille.pixels.push_back(static_cast<uint8_t>(index(u) | index(u + 1) << 4));
        }
    Tim gradient;
    gradient.flags = TIM_MODE_8BIT | 8;
    for (int k = 0; k < 256; ++k)
        gradient.clut.push_back(Rgb15(k / 8, 31 - k / 8, (k * 3 / 8) % 32 | 1));
    gradient.clutW = 256;
    gradient.clutX = 0, gradient.clutY = 481;
    gradient.x = 704, gradient.y = 256;
    gradient.fileWidth = 32, gradient.height = 64; // 64 x 64
    for (int v = 0; v < 64; ++v)
        for (int u = 0; u < 64; ++u)
            gradient.pixels.push_back(static_cast<uint8_t>((u * 4 + v) & 0xFF));
    Tim bricks;
    bricks.x = 768, bricks.y = 0;
    bricks.fileWidth = 32, bricks.height = 32;
    for (int v = 0; v < 32; ++v)
        for (int u = 0; u < 32; ++u) {
            const bool mortar = v % 8 == 0 || (u + (v / 8 % 2) * 8) % 16 == 0;
            const uint16_t c = mortar ? Rgb15(22, 22, 20) : Rgb15(18 + (u * v) % 7, 6, 4);
            bricks.pixels.push_back(static_cast<uint8_t>(c)), bricks.pixels.push_back(c >> 8);
        }
    const Tim* tims[3] = {&grille, &gradient, &bricks};
    const char* names[3] = {"grille.tim", "gradient.tim", "bricks.tim"};
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> bytes = tims[i]->Bytes();
        LoadTimFromBytes(bytes.data(), bytes.size(), (std::string("/textures//") + names[i]).c_str());
    }

    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const int height = row == 2 ? -256 : (row == 1 && col == 2 ? 128 : 0);
            AddFloorTile({static_cast<int16_t>(-1200 + col * TILESIZE), static_cast<int16_t>(height),
                          static_cast<int16_t>(-1800 + row * TILESIZE), 0});
        }
    // Slope the far corners of one middle tile up to the raised row.
    const MapPolygon& sloped = doc.floors[4 + 1];
    doc.vertices[sloped.vertexIndex[2]].y = -256;
    doc.vertices[sloped.vertexIndex[3]].y = -256;

    Entity& light = doc.entities[0];
    light = Entity{};
    std::strcpy(light.name, "lamp");
    light.x = -300, light.y = -400, light.z = -900;
    light.lightEnabled = 1;
    light.red = 1.0f, light.green = 0.8f, light.blue = 0.5f;
    light.intensity = 3.0f;
    doc.numEntities = 1;

    RegenerateWalls();
    for (int f = 0; f < doc.numFloors; ++f) {
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[f].TexId = f % 4 == 3 ? 0 : 1;
    }
    MapPolygon* walls = ActiveWalls();
    for (int w = 0; w < doc.numWalls; ++w) {
        walls[w].textureState = TEXTURE_STATE_TEXTURED;
        walls[w].TexId = 2;
    }
    RegenerateWalls(); // the walls keep their textures and the lighting is computed again

    doc.previewX = 300, doc.previewY = 700, doc.previewZ = 300;
    doc.previewYaw = 25, doc.previewPitch = -25;
}

TEST_F(PsxLookTest, GoldenFrameOfASmallLevel) {
    BuildFixtureLevel();
    ASSERT_GT(doc.numWalls, 0);
    ASSERT_TRUE(Render());
    EXPECT_GE(stats.cameraFloor, 0);
    EXPECT_GT(stats.drawn, 10);

    std::vector<uint8_t> rgb(PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT * 3);
    PsxLookToRgb(frame.data(), rgb.data());
    const std::vector<uint8_t> png = EncodePng(PSX_LOOK_WIDTH, PSX_LOOK_HEIGHT, rgb.data());
    const std::string golden = std::string(MAPEDIT_SOURCE_DIR) + "/tests/golden/psx_look_fixture.png";
    if (std::getenv("MAPEDIT_UPDATE_GOLDEN")) {
        ASSERT_TRUE(WriteBytes(golden, png));
        GTEST_SKIP() << "golden frame written to " << golden;
    }
    // The golden file's pixels, whatever encoder wrote it.
    int goldenWidth = 0, goldenHeight = 0;
    std::vector<uint8_t> expected, actualPixels;
    std::string problem;
    const bool read = DecodePng(ReadBytes(golden), &goldenWidth, &goldenHeight, expected, &problem);
    DecodePng(png, &goldenWidth, &goldenHeight, actualPixels, &problem);
    if (!read || actualPixels != expected) {
        const std::string actual = std::string(MAPEDIT_BINARY_DIR) + "/psx_look_fixture_actual.png";
        WriteBytes(actual, png);
        FAIL() << "the frame differs from " << golden << "; this run's frame is " << actual;
    }
}

// Cameras a map file or a long flight can leave behind: inside a wall, straight down or
// up, far outside the world, or not a number. The frame is drawn without touching the
// memory around it, and a camera that is not a number draws nothing.
TEST_F(PsxLookTest, ExtremeCamerasDrawOnlyIntoTheFrame) {
    BuildFixtureLevel();
    constexpr size_t GUARD = 4096;
    constexpr uint16_t GUARD_VALUE = 0xBEEF;
    std::vector<uint16_t> guarded(GUARD + PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT + GUARD, GUARD_VALUE);
    struct Row {
        const char* what;
        double x, y, z, yaw, pitch;
    };
    const double nan = std::nan("");
    const Row rows[] = {
        {"on a wall's corner", 0, 0, 1200, 0, 0},
        {"straight down", -300, 1500, 900, 0, -90},
        {"straight up from below", -300, -900, 900, 45, 90},
        {"many turns", 300, 700, 300, 3600 + 25, -720 - 25},
        {"far outside the world", 1e9, -1e9, 1e9, 10, 10},
        {"not a number", nan, nan, nan, nan, nan},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        doc.previewX = row.x, doc.previewY = row.y, doc.previewZ = row.z;
        doc.previewYaw = row.yaw, doc.previewPitch = row.pitch;
        EXPECT_TRUE(RenderPsxLook(guarded.data() + GUARD, &stats));
        for (size_t i = 0; i < GUARD; ++i) {
            ASSERT_EQ(guarded[i], GUARD_VALUE) << "before the frame, " << GUARD - i;
            ASSERT_EQ(guarded[guarded.size() - 1 - i], GUARD_VALUE) << "after the frame, " << i + 1;
        }
    }
    EXPECT_EQ(stats.drawn, 0) << "a camera that is not a number";
}

} // namespace
