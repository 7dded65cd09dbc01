// tim_convert_test.cpp — pictures converted to TIM images: colours per depth, the
// transparency and black rules, the size rules, and every file read back by the
// library's own reader.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/recording_host.h"
#include "textures/texture_library.h"
#include "textures/tim_convert.h"
#include "textures/tim_reader.h"

namespace {

// A w x h picture whose pixel (x, y) is paint(x, y) as RGBA.
RgbaImage Picture(int w, int h, const std::function<std::array<uint8_t, 4>(int, int)>& paint) {
    // Rows go top to bottom and each texel appends four bytes, so pixel (x, y) starts at byte (y *
    // w + x) * 4; with w or h at zero the buffer stays empty, as the 0 x 4 size row needs.
    RgbaImage image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const std::array<uint8_t, 4> p = paint(x, y);
            image.rgba.insert(image.rgba.end(), p.begin(), p.end());
        }
    return image;
}

// Reads the picture's TIM file with the library's reader into slot 0 and checks that
// the slot shows what the picture holds.
void ExpectReadBack(const TimPicture& picture) {
    // Emptying the library first makes the load land in slot 0, which is the only slot checked
    // below.
    TextureCount = 0;
    const std::vector<uint8_t> bytes = TimFileBytes(picture);
    // The path lies under TextureDirectory, so the reader keeps only "new.tim" as the slot's
    // FileName.
    const std::string path = std::string(TextureDirectory) + "/new.tim";
    ASSERT_EQ(LoadTimFromBytes(bytes.data(), bytes.size(), path.c_str()), 0);
    EXPECT_STREQ(Textures[0].FileName, "new.tim");
    const TextureSlot& s = Textures[0];
    EXPECT_EQ(DepthOfFlags(s.TimFlags), picture.depth);
    EXPECT_EQ(s.p.w, picture.width);
    EXPECT_EQ(s.p.h, picture.height);
    EXPECT_EQ(s.p.x, picture.x);
    EXPECT_EQ(s.p.y, picture.y);
    // The table's position and length are compared only when the picture carries a table.
    if (!picture.clut.empty()) {
        EXPECT_EQ(s.ClutRect.x, picture.clutX);
        EXPECT_EQ(s.ClutRect.y, picture.clutY);
        EXPECT_EQ(s.ClutRect.w, static_cast<int>(picture.clut.size()));
    }
    // The slot holds three bytes per texel and the converted view four, so i * 3 and i * 4 index
    // the same texel and alpha plays no part in the comparison.
    const RgbaImage shown = TimPictureToRgba(picture);
    for (int i = 0; i < picture.width * picture.height; i++)
        for (int c = 0; c < 3; c++)
            ASSERT_EQ(s.bitmap[i * 3 + c], shown.rgba[i * 4 + c]) << "texel " << i;
}

// The depths every test below loops over; the 24-bit mode, which the reader counts but does not
// convert, is not among them.
const TexelDepth DEPTHS[] = {TIM_MODE_4BIT, TIM_MODE_8BIT, TIM_MODE_16BIT};

TEST(TimConvertTest, ColoursPerDepthAndTheFileReadsBack) {
    RecordingHost host;
    struct Row {
        const char* name;
        RgbaImage image;
        double worstError; // mean squared error per channel, any depth
        bool exact;        // every opaque texel is the source's 15-bit colour
    } rows[] = {
        {"four flat colours",
         Picture(16, 16,
                 [](int x, int y) {
                     // One colour per 8 x 8 quadrant: (x / 8) + 2 * (y / 8) gives 0 and 1 across
                     // the top half and 2 and 3 across the bottom, so texel (12, 3) takes green.
                     static const std::array<uint8_t, 4> c[4] = {
                         {{255, 0, 0, 255}}, {{0, 255, 0, 255}}, {{0, 0, 255, 255}}, {{200, 160, 40, 255}}};
                     return c[(x / 8) + 2 * (y / 8)];
                 }),
         50, true},
        {"grey gradient",
         Picture(64, 4,
                 [](int x, int) {
                     // x runs 0 to 63, so the grey steps by 4 from 0 to 252 and never wraps past a
                     // byte.
                     const uint8_t v = static_cast<uint8_t>(x * 4);
                     return std::array<uint8_t, 4>{{v, v, v, 255}};
                 }),
         120, false},
        {"colour gradient",
         Picture(32, 32,
                 [](int x, int y) {
                     // x * 8 and y * 8 stop at 248 for x and y up to 31, so neither channel wraps.
                     return std::array<uint8_t, 4>{
                         {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 128, 255}};
                 }),
         400, false},
    };
    // Each picture meets each depth with and without dithering, 18 conversions in all, and each
    // result is also read back.
    for (const Row& row : rows)
        for (TexelDepth depth : DEPTHS)
            for (bool dither : {false, true}) {
                SCOPED_TRACE(std::string(row.name) + ", " + DepthName(depth) + (dither ? ", dithered" : ""));
                ConvertOptions options;
                options.depth = depth;
                options.dither = dither;
                TimPicture picture;
                std::string problem;
                ASSERT_TRUE(ConvertToTim(row.image, options, picture, &problem)) << problem;
                // The table length must match ClutEntries for the chosen depth.
                EXPECT_EQ(picture.clut.size(), static_cast<size_t>(ClutEntries(depth)));
                // Each row sets its own bound on the mean squared error, whatever the depth or
                // dithering.
                EXPECT_LE(SquaredError(row.image, picture), row.worstError);
                // Exact: flat colours through a colour table (dithered or not), and any
                // picture at 16 bits undithered. Dithering at 16 bits spreads even a flat
                // colour's rounding, as it is meant to.
                if ((row.exact && depth != TIM_MODE_16BIT) || (depth == TIM_MODE_16BIT && !dither)) {
                    const RgbaImage shown = TimPictureToRgba(picture);
                    for (size_t i = 0; i < shown.rgba.size(); i += 4) {
                        uint8_t expected[3];
                        // The expected colour is the source packed into 15 bits with
                        // semi-transparency off and widened back; i steps four bytes, so i / 4
                        // names the texel.
                        PsxColourToRgb(PsxColourOf(&row.image.rgba[i], false), expected);
                        for (int c = 0; c < 3; c++)
                            ASSERT_EQ(shown.rgba[i + c], expected[c]) << "pixel " << i / 4;
                    }
                }
                ExpectReadBack(picture);
            }
}

TEST(TimConvertTest, TransparencyAndBlackRules) {
    struct Row {
        std::array<uint8_t, 4> pixel;
        bool semi;
        uint16_t colour;
    } rows[] = {
        {{{255, 255, 255, 0}}, false, 0x0000},   // see-through
        {{{255, 255, 255, 127}}, false, 0x0000}, // below half
        {{{255, 255, 255, 128}}, false, 0x7FFF}, // half is opaque
        {{{0, 0, 0, 255}}, false, 0x8000},       // opaque black stays black
        {{{3, 4, 3, 255}}, false, 0x8000},       // rounds to black
        {{{5, 0, 0, 255}}, false, 0x0001},       // rounds to the darkest red
        {{{255, 0, 0, 255}}, true, 0x801F},      // semi-transparency asked for
        {{{0, 0, 0, 0}}, true, 0x0000},          // see-through stays see-through
    };
    // Opacity splits at alpha 128; 0x0000 is kept for see-through, so opaque black gets the top
    // bit as 0x8000; a channel of 4 comes out 0 but 5 comes out 1, so the cut between them lies
    // well below 8.
    for (const Row& row : rows)
        EXPECT_EQ(PsxColourOf(row.pixel.data(), row.semi), row.colour)
            << int(row.pixel[0]) << "," << int(row.pixel[1]) << "," << int(row.pixel[2]) << ","
            << int(row.pixel[3]);

    // Through every depth: a transparent hole, black, and a colour.
    const RgbaImage image = Picture(8, 8, [](int x, int y) {
        // Columns 0 and 1 are see-through magenta, the rest of the top four rows opaque black, and
        // the bottom four rows opaque yellow.
        if (x < 2) return std::array<uint8_t, 4>{{255, 0, 255, 0}};
        if (y < 4) return std::array<uint8_t, 4>{{0, 0, 0, 255}};
        return std::array<uint8_t, 4>{{255, 255, 0, 255}};
    });
    for (TexelDepth depth : DEPTHS)
        for (bool semi : {false, true}) {
            SCOPED_TRACE(std::string(DepthName(depth)) + (semi ? ", semi-transparent" : ""));
            ConvertOptions options;
            options.depth = depth;
            options.semiTransparent = semi;
            TimPicture picture;
            std::string problem;
            ASSERT_TRUE(ConvertToTim(image, options, picture, &problem)) << problem;
            // perUnit texels share one 16-bit word: 4, 2 or 1 per word, so bits is 4, 8 or 16 per
            // texel.
            const int perUnit = TexelsPerUnit(depth), bits = 16 / perUnit;
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++) {
                    // An 8-texel row takes 8 / perUnit words, and x / perUnit picks the word
                    // within the row.
                    const uint16_t word = picture.words[y * (8 / perUnit) + x / perUnit];
                    // The leftmost texel sits in the lowest bits: at 4 bits texel x = 5 is bits 4
                    // to 7 of the row's second word, and that index looks up the table; at 16 bits
                    // the word is the colour itself.
                    const uint16_t colour =
                        depth == TIM_MODE_16BIT
                            ? word
                            : picture.clut[(word >> (x % perUnit * bits)) & ((1 << bits) - 1)];
                    // Yellow at full red and green packs to 31 | 31 << 5 = 0x03FF, and
                    // semi-transparency adds the top bit for 0x83FF; black is 0x8000 either way
                    // and the hole stays 0x0000.
                    const uint16_t expected = x < 2 ? 0x0000 : y < 4 ? 0x8000 : (semi ? 0x83FF : 0x03FF);
                    ASSERT_EQ(colour, expected) << x << ", " << y;
                }
            ExpectReadBack(picture);
        }
}

TEST(TimConvertTest, SizesAtAndPastTheLimits) {
    // Without fit a picture is refused unless both sides are powers of two up to 256 and the width
    // meets the depth's minimum (4 at 4 bits, 2 at 8 bits); with fit 512 x 300 becomes 256 x 256
    // and 100 x 64 becomes 64 x 64, yet 3 x 3 at 4 bits is still too narrow.
    struct Row {
        int w, h;
        TexelDepth depth;
        bool fit;
        int outW, outH; // 0: refused
        const char* problem;
    } rows[] = {
        {256, 256, TIM_MODE_8BIT, false, 256, 256, ""},
        {1, 1, TIM_MODE_16BIT, false, 1, 1, ""},
        {4, 1, TIM_MODE_4BIT, false, 4, 1, ""},
        {2, 2, TIM_MODE_4BIT, false, 0, 0, "a 4-bit texture is at least 4 texels wide"},
        {1, 8, TIM_MODE_8BIT, false, 0, 0, "at least 2 texels wide"},
        {257, 256, TIM_MODE_8BIT, false, 0, 0, "a texture page holds at most 256 x 256 texels"},
        {256, 512, TIM_MODE_16BIT, false, 0, 0, "at most 256 x 256"},
        {100, 64, TIM_MODE_8BIT, false, 0, 0, "powers of two"},
        {0, 4, TIM_MODE_16BIT, false, 0, 0, "the image is empty"},
        {512, 300, TIM_MODE_4BIT, true, 256, 256, ""},
        {100, 64, TIM_MODE_8BIT, true, 64, 64, ""},
        {1000, 3, TIM_MODE_16BIT, true, 256, 2, ""},
        {3, 3, TIM_MODE_4BIT, true, 0, 0, "at least 4 texels wide"},
    };
    RecordingHost host;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.w) + " x " + std::to_string(row.h) + (row.fit ? " fitted" : ""));
        // x and y are cast to a byte, so the 1000-wide picture wraps its red; only the sizes
        // matter here.
        const RgbaImage image = Picture(row.w, row.h, [](int x, int y) {
            return std::array<uint8_t, 4>{{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255}};
        });
        ConvertOptions options;
        options.depth = row.depth;
        options.fit = row.fit;
        TimPicture picture;
        std::string problem;
        const bool converted = ConvertToTim(image, options, picture, &problem);
        // An outW of 0 means the row must fail, any other value that it must succeed; problem is
        // printed to explain a mismatch.
        ASSERT_EQ(converted, row.outW > 0) << problem;
        if (!converted) {
            // Each row gives only part of the message, so a substring match is enough.
            EXPECT_NE(problem.find(row.problem), std::string::npos) << problem;
            continue;
        }
        EXPECT_EQ(picture.width, row.outW);
        EXPECT_EQ(picture.height, row.outH);
        ExpectReadBack(picture);
    }
}

TEST(TimConvertTest, ScalingDownAveragesAndKeepsSeeThroughOut) {
    // Left half red and opaque, right half see-through green: the scaled picture keeps
    // red where it was and lends no green to its colours.
    const RgbaImage image = Picture(8, 4, [](int x, int) {
        return x < 4 ? std::array<uint8_t, 4>{{200, 0, 0, 255}} : std::array<uint8_t, 4>{{0, 255, 0, 0}};
    });
    // Each of the 2 x 2 output texels covers a 4 x 2 block: the left block is all opaque red, and
    // the all see-through right block comes out as 0, 0, 0, 0 rather than green.
    const RgbaImage half = ScaleDown(image, 2, 2);
    EXPECT_EQ((std::vector<uint8_t>(half.rgba.begin(), half.rgba.begin() + 8)),
              (std::vector<uint8_t>{200, 0, 0, 255, 0, 0, 0, 0}));
    // At 1 x 1 half of the 32 texels are opaque, so alpha averages to 128 while the colour is
    // averaged over the opaque texels alone, giving red 200 instead of 100 and no green.
    const RgbaImage one = ScaleDown(image, 1, 1);
    EXPECT_EQ(one.rgba, (std::vector<uint8_t>{200, 0, 0, 128}));
}

TEST(TimConvertTest, SuggestedDepthIsFourBitForFewColours) {
    const RgbaImage few = Picture(32, 32, [](int x, int y) {
        // (x / 8 + y / 8) % 4 * 60 gives red of only 0, 60, 120 or 180, so the picture holds four
        // colours.
        const uint8_t v = static_cast<uint8_t>((x / 8 + y / 8) % 4 * 60);
        return std::array<uint8_t, 4>{{v, 40, 200, 255}};
    });
    EXPECT_EQ(SuggestedDepth(few), TIM_MODE_4BIT);
    const RgbaImage many = Picture(64, 64, [](int x, int y) {
        // Red takes 64 values along x and green 64 along y, far more colours than a 16-entry table
        // holds.
        return std::array<uint8_t, 4>{{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4),
                                       static_cast<uint8_t>((x * y) & 0xFF), 255}};
    });
    EXPECT_EQ(SuggestedDepth(many), TIM_MODE_8BIT);
}

} // namespace
