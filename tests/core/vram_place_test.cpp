// vram_place_test.cpp — free places for new textures in crowded video memory, places
// asked for refused with their reasons, and the vocabulary's page rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "textures/tim_convert.h"
#include "textures/tim_reader.h"
#include "textures/vram_place.h"

namespace {

// Adds a texture of `depth` and w x h units at (x, y), its colour table at (cx, cy),
// to the library through the reader.
void AddTexture(const char* name, TexelDepth depth, int x, int y, int w, int h, int cx = 0, int cy = 0) {
    // The picture is built in texels, so the unit width is multiplied by the texels one unit holds
    // at this depth; its pixel words stay at one per unit, w * h of them.
    TimPicture p;
    p.depth = depth;
    p.width = w * TexelsPerUnit(depth);
    p.height = h;
    p.x = x, p.y = y, p.clutX = cx, p.clutY = cy;
    p.clut.assign(static_cast<size_t>(ClutEntries(depth)), 0x1234);
    p.words.assign(static_cast<size_t>(w) * h, 0x4321);
    // The texture goes through the file bytes and the reader, so it joins the library the same way
    // a loaded file would. ASSERT_GE only leaves this helper, so callers run on after a failed
    // load.
    const std::vector<uint8_t> bytes = TimFileBytes(p);
    ASSERT_GE(
        LoadTimFromBytes(bytes.data(), bytes.size(), (std::string(TextureDirectory) + "/" + name).c_str()), 0)
        << name;
}

// The top half right of the display areas taken by 16-bit textures of power-of-two
// widths, but for a gap of `width` units at x `gap`.
void FillTopHalfButAGapAt(int gap, int width) {
    // The fill starts at x 320, just right of the 320-unit-wide display buffers. `n` numbers the
    // file names so that each texture gets a different one.
    int x = 320, n = 0;
    // When x reaches the gap, it jumps over the gap's `width` units. The inner loop lands x
    // exactly on `gap`, because before the gap each width is capped at the gap.
    while (x < VRAM_WIDTH) {
        if (x == gap) x += width;
        int w = 256;
        // Each texture is the widest power of two that is aligned to x and stops at the gap or the
        // memory edge. For gap 376, the widths go 32 at 320, 16 at 352 and 8 at 368, and then the
        // fill resumes at 408.
        while (w > 1 && (x + w > (x < gap ? gap : VRAM_WIDTH) || x % w != 0))
            w /= 2;
        AddTexture(("t" + std::to_string(n++) + ".tim").c_str(), TIM_MODE_16BIT, x, 0, w, 256);
        x += w;
    }
}

// Everything right of the display areas taken by 16-bit textures.
void FillRightOfTheDisplayAreas() {
    // The four widths tile x 320..1024 exactly: 320+256, 576+256, 832+128, 960+64. Both 256-row
    // halves are filled, which leaves free only the rows below the display buffers, y 480..512 for
    // x 0..320.
    const int xs[] = {320, 576, 832, 960};
    const int ws[] = {256, 256, 128, 64};
    for (int half = 0; half < 2; half++)
        for (int i = 0; i < 4; i++)
            AddTexture(("f" + std::to_string(half * 4 + i) + ".tim").c_str(), TIM_MODE_16BIT, xs[i],
                       half * 256, ws[i], 256);
}

// Two 320 x 240 display buffers are stacked, so they occupy x 0..320 and y 0..480.
const std::vector<VramRect> TWO_BUFFERS = {{0, 0, 320, 240}, {0, 240, 320, 240}};

TEST(VramPlaceTest, PageRulesOfTheVocabulary) {
    EXPECT_EQ(PageWidthUnits(TIM_MODE_4BIT), 64);
    EXPECT_EQ(PageWidthUnits(TIM_MODE_8BIT), 128);
    EXPECT_EQ(PageWidthUnits(TIM_MODE_16BIT), 256);
    // A 4-bit page is 64 units wide and 256 rows tall, so x 320 to 384 fits but x 321 to 385
    // crosses into the next page.
    EXPECT_TRUE(FitsOnePage({320, 0, 64, 256}, TIM_MODE_4BIT));
    EXPECT_FALSE(FitsOnePage({321, 0, 64, 256}, TIM_MODE_4BIT));
    // The same rectangle fits at 8 bits, whose page from x 320 is 128 units wide.
    EXPECT_TRUE(FitsOnePage({321, 0, 64, 256}, TIM_MODE_8BIT));
    // Starting at row 1, 256 rows reach past row 256.
    EXPECT_FALSE(FitsOnePage({320, 1, 64, 256}, TIM_MODE_16BIT));
    EXPECT_TRUE(FitsOnePage({768, 256, 256, 256}, TIM_MODE_16BIT));
}

// Each row starts from an empty library, crowds it, and lets PlaceTexture choose both places, with
// neither one asked for.
TEST(VramPlaceTest, CrowdedLayouts) {
    RecordingHost host;
    struct Row {
        const char* name;
        std::function<void()> crowd; // fills the library
        TexelDepth depth;
        int w, h; // units
        bool found;
        VramRect image; // where it goes
        VramRect clut;
    } rows[] = {
        {"empty memory: right of the display areas, table at the bottom",
         [] {},
         TIM_MODE_4BIT,
         16,
         64,
         true,
         {320, 0, 16, 64},
         {0, 511, 16, 1}},
        {"beside a texture",
         [] { AddTexture("a.tim", TIM_MODE_4BIT, 320, 0, 16, 64, 0, 511); },
         TIM_MODE_4BIT,
         16,
         64,
         true,
         {336, 0, 16, 64},
         {16, 511, 16, 1}},
        {"a gap across a page edge is skipped for a 4-bit image",
         [] { FillTopHalfButAGapAt(376, 32); },
         TIM_MODE_4BIT,
         32,
         64,
         true,
         {320, 256, 32, 64},
         {0, 511, 16, 1}},
        {"the same gap takes an 8-bit image",
         [] { FillTopHalfButAGapAt(376, 32); },
         TIM_MODE_8BIT,
         32,
         64,
         true,
         {376, 0, 32, 64},
         {0, 511, 256, 1}},
        {"memory full", [] { FillRightOfTheDisplayAreas(); }, TIM_MODE_4BIT, 16, 64, false, {}, {}},
        {"only below the display areas",
         [] { FillRightOfTheDisplayAreas(); },
         TIM_MODE_16BIT,
         32,
         32,
         true,
         {0, 480, 32, 32},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Setting the count to zero empties the library, so one row's textures do not crowd the
        // next row.
        TextureCount = 0;
        row.crowd();
        VramRect image{}, clut{};
        std::string problem;
        // A 16-bit texture has no colour table, so `entries` is 0 and the table checks below are
        // skipped.
        const int entries = ClutEntries(row.depth);
        const bool placed = PlaceTexture(row.w, row.h, row.depth, entries, LibraryOccupants(TWO_BUFFERS),
                                         false, false, &image, &clut, &problem);
        // ASSERT ends the whole test, so the later rows do not run after a mismatch.
        ASSERT_EQ(placed, row.found) << problem;
        if (!placed) {
            // Only the "memory full" row expects failure: the free strip is 32 rows tall and
            // cannot hold 64 rows. The expected text is therefore that row's size.
            EXPECT_NE(problem.find("No free place in video memory holds a 4-bit image of 16 x 64 units"),
                      std::string::npos)
                << problem;
            continue;
        }
        EXPECT_EQ(VramRectText(image), VramRectText(row.image));
        if (entries) {
            EXPECT_EQ(VramRectText(clut), VramRectText(row.clut));
        }
        // Besides matching the expected places, each place is checked against every occupant: the
        // display buffers and each library texture.
        for (const VramOccupant& o : LibraryOccupants(TWO_BUFFERS)) {
            EXPECT_FALSE(VramOverlap(image, o.rect)) << o.what;
            if (entries) {
                EXPECT_FALSE(VramOverlap(clut, o.rect)) << o.what;
            }
        }
        EXPECT_TRUE(FitsOnePage(image, row.depth));
    }
}

TEST(VramPlaceTest, PlacesAskedForAreCheckedWithTheirReasons) {
    RecordingHost host;
    TextureCount = 0;
    // The one occupant is "rock.tim", at (320, 0) 16 x 64, with its 16-entry table at (320, 480),
    // below the display buffers.
    AddTexture("rock.tim", TIM_MODE_4BIT, 320, 0, 16, 64, 320, 480);
    struct Row {
        const char* name;
        bool atGiven, clutGiven;
        VramRect at, clut;
        // The expected text is matched as a part of the problem message.
        const char* problem; // "" when accepted
    } rows[] = {
        {"free place", true, true, {384, 0, 0, 0}, {352, 500, 0, 0}, ""},
        {"in the display area",
         true,
         false,
         {100, 100, 0, 0},
         {},
         "overlaps the display area at (0, 0) 320 x 240"},
        {"over a texture",
         true,
         false,
         {330, 10, 0, 0},
         {},
         "overlaps the image of \"rock.tim\" at (320, 0) 16 x 64"},
        {"across a page", true, false, {440, 0, 0, 0}, {}, "crosses its texture page at (384, 0)"},
        {"outside", true, false, {1020, 0, 0, 0}, {}, "reaches outside video memory (1024 x 512)"},
        {"below the page's rows", true, false, {384, 220, 0, 0}, {}, "crosses its texture page at (384, 0)"},
        {"table not aligned", false, true, {}, {330, 500, 0, 0}, "its x 330 is not a multiple of 16"},
        {"table over a table",
         false,
         true,
         {},
         {320, 480, 0, 0},
         "overlaps the colour table of \"rock.tim\""},
        {"table over the new image", true, true, {384, 0, 0, 0}, {384, 10, 0, 0}, "overlaps the new image"},
        {"table in the display area", false, true, {}, {0, 0, 0, 0}, "overlaps the display area"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Asked places carry only x and y; the 16 x 64 size comes from the PlaceTexture arguments.
        VramRect image = row.at, clut = row.clut;
        std::string problem;
        const bool placed = PlaceTexture(16, 64, TIM_MODE_4BIT, 16, LibraryOccupants(TWO_BUFFERS),
                                         row.atGiven, row.clutGiven, &image, &clut, &problem);
        // An empty expected problem means the place must be accepted.
        EXPECT_EQ(placed, *row.problem == 0) << problem;
        if (*row.problem) {
            EXPECT_NE(problem.find(row.problem), std::string::npos) << problem;
        }
        // An accepted asked place must keep the x that was asked for.
        if (placed && row.atGiven) {
            EXPECT_EQ(image.x, row.at.x);
        }
        if (placed && row.clutGiven) {
            EXPECT_EQ(clut.x, row.clut.x);
        }
    }
}

// A place far past video memory must not wrap round the int range into it, for the
// check alone or for a place asked of PlaceTexture.
TEST(VramPlaceTest, PlacesNearTheIntRangeAreOutsideVideoMemory) {
    // MAX is the largest int, so x + w or y + h overflows for the rows near it. One case is MAX -
    // 15 plus 16.
    constexpr int MAX = 2147483647;
    struct Row {
        VramRect r;
        bool inside;
    } rows[] = {
        {{0, 0, 1024, 512}, true},       {{1023, 511, 1, 1}, true},  {{1024, 0, 0, 0}, true},
        {{1023, 0, 2, 1}, false},        {{0, 511, 1, 2}, false},     {{-1, 0, 1, 1}, false},
        {{MAX, 0, 16, 16}, false},       {{0, MAX, 16, 16}, false},   {{MAX - 15, 0, 16, 1}, false},
        {{16, 0, MAX, 1}, false},        {{0, 16, 1, MAX}, false},    {{MAX, MAX, MAX, MAX}, false},
    };
    // An empty rectangle at x 1024 counts as inside, while a one-unit reach past either edge does
    // not.
    for (const Row& row : rows)
        EXPECT_EQ(InsideVram(row.r), row.inside) << VramRectText(row.r);

    ScopedRecordingHost host;
    TextureCount = 0;
    for (const VramRect& asked : {VramRect{MAX - 15, 0, 0, 0}, VramRect{0, MAX, 0, 0}}) {
        // `clut` also starts at the far place, so the second call checks an asked table there.
        VramRect image = asked, clut = asked;
        std::string problem;
        // This 16-bit call has no table and asks only for the image place.
        EXPECT_FALSE(PlaceTexture(16, 16, TIM_MODE_16BIT, 0, {}, true, false, &image, &clut, &problem))
            << VramRectText(asked);
        EXPECT_NE(problem.find("outside video memory"), std::string::npos) << problem;
        // The first call received `image` by pointer, so it is restored before the table-only
        // call.
        image = asked;
        problem.clear();
        EXPECT_FALSE(PlaceTexture(4, 16, TIM_MODE_4BIT, 16, {}, false, true, &image, &clut, &problem))
            << VramRectText(asked);
        EXPECT_NE(problem.find("outside video memory"), std::string::npos) << problem;
    }
}

} // namespace
