// tim_reader_test.cpp — decoding TIM images of every depth into texture slots, and
// the files the reader turns away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "tests/support/test_files.h"
#include "tests/support/tim_image.h"
#include "textures/texture_library.h"
#include "textures/tim_reader.h"

namespace {

// Each test starts and ends with an empty library, with the texture directory set so that names
// can be cut from the paths below.
class TimReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TextureCount = 0;
        SetTextureDirectory("/textures");
    }
    void TearDown() override { TextureCount = 0; }

    // Loads the image under "/textures//<name>", so FileName is <name>.
    int Load(const Tim& tim, const char* name = "test.tim") {
        std::vector<uint8_t> bytes = tim.Bytes();
        return LoadBytes(bytes, name);
    }
    int LoadBytes(const std::vector<uint8_t>& bytes, const char* name = "test.tim") {
        // Despite the doubled separator, the tests expect the slot's FileName to be the bare name.
        std::string path = std::string("/textures//") + name;
        return LoadTimFromBytes(bytes.data(), bytes.size(), path.c_str());
    }

    // bitmap holds three bytes per pixel with red first, so pixel i starts at byte 3 * i.
    static void ExpectPixel(const TextureSlot& slot, int i, uint8_t r, uint8_t g, uint8_t b) {
        EXPECT_EQ(slot.bitmap[3 * i], r) << "pixel " << i;
        EXPECT_EQ(slot.bitmap[3 * i + 1], g) << "pixel " << i;
        EXPECT_EQ(slot.bitmap[3 * i + 2], b) << "pixel " << i;
    }
};

// Look-up table whose entry k has red k, green 31 - k and blue k / 2 (5-bit values).
std::vector<uint16_t> GradientClut(int entries) {
    std::vector<uint16_t> clut(entries);
    for (int k = 0; k < entries; ++k)
        clut[k] = static_cast<uint16_t>((k % 32) | ((31 - k % 32) << 5) | (((k / 2) % 32) << 10));
    return clut;
}

void ExpectClutPixel(const TextureSlot& slot, int i, int k) {
    SCOPED_TRACE("pixel " + std::to_string(i) + " from entry " + std::to_string(k));
    // Each 5-bit channel is expected to be widened by a factor of 8, so 31 shows as 248.
    EXPECT_EQ(slot.bitmap[3 * i], (k % 32) * 8);
    EXPECT_EQ(slot.bitmap[3 * i + 1], (31 - k % 32) * 8);
    EXPECT_EQ(slot.bitmap[3 * i + 2], ((k / 2) % 32) * 8);
}

TEST_F(TimReaderTest, FourBitImageTakesLowNibbleAsLeftPixel) {
    Tim tim;
    tim.flags = TIM_MODE_4BIT | 8; // the look-up-table flag is set, as real files have it
    tim.clut = GradientClut(16);
    tim.fileWidth = 1; // 4 pixels
    tim.height = 2;
    // Taking the low nibble first, the bytes 0x21, 0x43, 0x65 and 0x0F give entries 1, 2, 3, 4, 5,
    // 6, 15 and 0.
    tim.pixels = {0x21, 0x43, 0x65, 0x0F};
    ASSERT_EQ(Load(tim), 0);
    const TextureSlot& slot = Textures[0];
    EXPECT_EQ(TextureCount, 1);
    EXPECT_EQ(slot.TexId, 0);
    EXPECT_STREQ(slot.FileName, "test.tim");
    EXPECT_EQ(slot.TimId, 0x10u);
    // TimFlags is 8 alone, so TIM_MODE_4BIT adds no bits to the flags.
    EXPECT_EQ(slot.TimFlags, 8u);
    // The table block's length counts its 12-byte header plus 16 entries of 2 bytes.
    EXPECT_EQ(slot.ClutBlockLength, 12u + 32u);
    EXPECT_EQ(slot.p.x, 640);
    EXPECT_EQ(slot.p.y, 0);
    EXPECT_EQ(slot.p.w, 4);
    EXPECT_EQ(slot.p.h, 2);
    EXPECT_EQ(slot.ClutRect.x, 320);
    EXPECT_EQ(slot.ClutRect.y, 480);
    EXPECT_EQ(slot.ClutRect.w, 16);
    EXPECT_EQ(slot.ClutRect.h, 1);
    EXPECT_EQ(0, std::memcmp(slot.Clut, tim.clut.data(), 32));
    const int entries[8] = {1, 2, 3, 4, 5, 6, 15, 0};
    for (int i = 0; i < 8; ++i)
        ExpectClutPixel(slot, i, entries[i]);
    // The words as video memory holds them: one word a row, four pixels a word.
    EXPECT_EQ(SlotRowWords(slot), 1);
    // The bytes 0x21 and 0x43 are read low byte first into 0x4321, one word per row.
    EXPECT_EQ(slot.words[0], 0x4321);
    EXPECT_EQ(slot.words[1], 0x0F65);
}

TEST_F(TimReaderTest, FourBitWidthSixteenIsSixtyFourPixels) {
    Tim tim;
    tim.flags = TIM_MODE_4BIT;
    tim.clut = GradientClut(16);
    tim.fileWidth = 16;
    tim.height = 64;
    // Sixteen units per row at four pixels each make 64 pixels in 32 bytes; every byte 0x10 puts
    // entry 0 on the left and entry 1 on the right.
    tim.pixels.assign(32 * 64, 0x10);
    ASSERT_EQ(Load(tim), 0);
    EXPECT_EQ(Textures[0].p.w, 64);
    EXPECT_EQ(Textures[0].p.h, 64);
    ExpectClutPixel(Textures[0], 64 * 64 - 2, 0);
    ExpectClutPixel(Textures[0], 64 * 64 - 1, 1);
}

TEST_F(TimReaderTest, EightBitImageUsesAllTwoHundredFiftySixEntries) {
    Tim tim;
    tim.flags = TIM_MODE_8BIT;
    tim.clut = GradientClut(256);
    tim.clutW = 256;
    tim.fileWidth = 2; // 4 pixels
    tim.height = 2;
    tim.pixels = {0, 255, 7, 128, 200, 1, 2, 3};
    ASSERT_EQ(Load(tim), 0);
    EXPECT_EQ(Textures[0].p.w, 4);
    // 256 entries of 2 bytes make 512 bytes after the 12-byte header.
    EXPECT_EQ(Textures[0].ClutBlockLength, 12u + 512u);
    EXPECT_EQ(0, std::memcmp(Textures[0].Clut, tim.clut.data(), 512));
    for (int i = 0; i < 8; ++i)
        ExpectClutPixel(Textures[0], i, tim.pixels[i]);
    // Two pixels a word, the left one in the low byte.
    EXPECT_EQ(SlotRowWords(Textures[0]), 2);
    // The bytes 0 and 255 form 0xFF00, and 7 and 128 form 0x8007, the first byte always going low.
    const uint16_t words[4] = {0xFF00, 0x8007, 0x01C8, 0x0302};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Textures[0].words[i], words[i]) << "word " << i;
}

// A small 8-bit image whose look-up table has only 16 entries ends before the 256
// entries the reader takes: the pixel block still lies where the block length says.
TEST_F(TimReaderTest, EightBitImageWithShortLookUpTableInASmallFileIsRead) {
    // The 0xAB fill is what the zero checks below would catch if the old entries were left in
    // place.
    std::memset(Textures[0].Clut, 0xAB, sizeof Textures[0].Clut);
    Tim tim;
    tim.flags = TIM_MODE_8BIT | 8;
    tim.clut = GradientClut(16);
    tim.clutW = 16;
    tim.fileWidth = 2; // 4 pixels
    tim.height = 2;
    tim.pixels = {0, 15, 7, 1, 2, 3, 14, 9};
    std::vector<uint8_t> bytes = tim.Bytes();
    // 8 bytes of id and flags, a 12-byte table header, 32 table bytes, a 12-byte image header and
    // 8 pixel bytes make 72.
    ASSERT_EQ(bytes.size(), 72u);
    ASSERT_EQ(LoadBytes(bytes), 0);
    const TextureSlot& slot = Textures[0];
    EXPECT_EQ(TextureCount, 1);
    EXPECT_EQ(slot.p.w, 4);
    EXPECT_EQ(slot.p.h, 2);
    EXPECT_EQ(slot.ClutRect.w, 16);
    EXPECT_EQ(0, std::memcmp(slot.Clut, tim.clut.data(), 32));
    // The 256 entries are read on from the table's start: what follows the table in
    // the file, then nothing left over from the slot's previous image.
    EXPECT_EQ(slot.Clut[16], 12 + 8); // low half of the pixel block's length word
    // The table starts at byte 20, so 26 words run to the file's end; the last one, entry 25, is
    // the final pixel bytes 14 and 9 read low first.
    EXPECT_EQ(slot.Clut[(72 - 20) / 2 - 1], (9 << 8) | 14);
    // From entry 26 on, the file holds nothing, so each entry must be zero rather than the 0xAB
    // fill.
    for (int k = (72 - 20) / 2; k < 256; ++k)
        EXPECT_EQ(slot.Clut[k], 0) << "entry " << k;
    for (int i = 0; i < 8; ++i)
        ExpectClutPixel(slot, i, tim.pixels[i]);
}

TEST_F(TimReaderTest, PixelBlockIsFoundAfterFurtherLookUpTableRows) {
    Tim tim;
    tim.flags = TIM_MODE_8BIT;
    tim.clut = GradientClut(256);
    tim.clutH = 3;
    tim.extraClutBytes = 2 * 512; // two more rows, not read
    tim.fileWidth = 1;
    tim.height = 1;
    // p.x and the pixel entries come out right only if the block length carries the reader past
    // all three table rows to the image header.
    tim.x = 704;
    tim.pixels = {9, 10};
    ASSERT_EQ(Load(tim), 0);
    EXPECT_EQ(Textures[0].p.x, 704);
    EXPECT_EQ(Textures[0].p.w, 2);
    ExpectClutPixel(Textures[0], 0, 9);
    ExpectClutPixel(Textures[0], 1, 10);
}

TEST_F(TimReaderTest, SixteenBitColoursConvertToEightBitChannels) {
    struct Row {
        uint16_t colour;
        uint8_t r, g, b;
    };
    // Each 5-bit field is widened by 8: 0x1234 holds red 20, green 17 and blue 4, so 160, 136 and
    // 32; the top bit in 0x8000 and 0x8421 changes no channel.
    const Row rows[] = {
        {0x7FFF, 248, 248, 248}, {0x001F, 248, 0, 0}, {0x03E0, 0, 248, 0}, {0x7C00, 0, 0, 248},
        {0x8000, 0, 0, 0},       {0x0000, 0, 0, 0},   {0x8421, 8, 8, 8},   {0x1234, 160, 136, 32},
    };
    Tim tim;
    tim.fileWidth = 8;
    tim.height = 1;
    for (const Row& row : rows)
        tim.pixels.push_back(row.colour & 0xFF), tim.pixels.push_back(row.colour >> 8);
    ASSERT_EQ(Load(tim), 0);
    EXPECT_EQ(Textures[0].p.w, 8);
    for (int i = 0; i < 8; ++i)
        ExpectPixel(Textures[0], i, rows[i].r, rows[i].g, rows[i].b);
    // The words keep what the conversion drops: 0x8000 (black, drawn) and 0x0000
    // (transparent) stay apart.
    EXPECT_EQ(SlotRowWords(Textures[0]), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Textures[0].words[i], rows[i].colour) << "word " << i;
    // The library's own converter must give the same channels the reader wrote into the bitmap.
    for (const Row& row : rows) {
        uint8_t rgb[3];
        PsxColourToRgb(row.colour, rgb);
        EXPECT_EQ(rgb[0], row.r) << std::hex << row.colour;
        EXPECT_EQ(rgb[1], row.g) << std::hex << row.colour;
        EXPECT_EQ(rgb[2], row.b) << std::hex << row.colour;
    }
}

TEST_F(TimReaderTest, DirectColourKeepsTheSlotsLookUpTable) {
    // These values are planted in slot 0, and a 16-bit load must leave them untouched.
    Textures[0].Clut[3] = 0x1234;
    Textures[0].ClutRect = TimRect{1, 2, 3, 4};
    Tim tim;
    tim.fileWidth = 1;
    tim.height = 1;
    tim.pixels = {0x1F, 0x00};
    ASSERT_EQ(Load(tim), 0);
    EXPECT_EQ(Textures[0].Clut[3], 0x1234);
    EXPECT_EQ(Textures[0].ClutRect.h, 4);
}

TEST_F(TimReaderTest, TwentyFourBitImageIsCountedButNotConverted) {
    // The 0xAB fill over the first four pixels shows that no bitmap byte is written.
    std::memset(Textures[0].bitmap, 0xAB, 12);
    Tim tim;
    tim.flags = TIM_MODE_24BIT;
    tim.fileWidth = 2;
    tim.height = 2; // no pixel data follows; it is not read
    ASSERT_EQ(Load(tim), 0);
    EXPECT_EQ(TextureCount, 1);
    EXPECT_EQ(Textures[0].p.w, 2);
    // The low two bits of TimFlags hold the mode.
    EXPECT_EQ(Textures[0].TimFlags & 3, TIM_MODE_24BIT);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Textures[0].bitmap[i], 0xAB);
}

TEST_F(TimReaderTest, ZeroWidthOrHeightIsRefused) {
    struct Row {
        int16_t fileWidth, height;
        const char* message;
    } rows[] = {
        {0, 16, "Width of 0 is invalid in"},
        {4, 0, "Height of 0 is invalid in"},
        {0, 0, "Width of 0 is invalid in"},
    };
    for (const Row& row : rows) {
        Tim tim;
        tim.fileWidth = row.fileWidth;
        tim.height = row.height;
        testing::internal::CaptureStderr();
        // Width is checked before height, so 0 x 0 reports the width; each refusal also prints the
        // empty-image text.
        EXPECT_EQ(Load(tim), -1) << row.fileWidth << " x " << row.height;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(row.message), std::string::npos) << err;
        EXPECT_NE(err.find("The image is empty"), std::string::npos) << err;
    }
    EXPECT_EQ(TextureCount, 0);
}

TEST_F(TimReaderTest, AFileLargerThanAnyTimIsRefusedBeforeItIsRead) {
    TempDir dir;
    std::string big = dir.File("big.tim");
    ASSERT_TRUE(WriteBytes(big, {}));
    // Truncating to 1 << 30 bytes makes the file that long without writing any data, and the
    // message quotes that exact size.
    ASSERT_EQ(truncate(big.c_str(), 1ll << 30), 0);  // 1 GiB, sparse
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadTimNamed(big.c_str(), "big.tim"), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("1073741824 bytes long"), std::string::npos) << err;
    // The largest TIM the library takes is read.
    Tim tim;
    tim.fileWidth = 256;
    tim.height = 256;
    tim.pixels.assign(256 * 256 * 2, 0);
    std::vector<uint8_t> bytes = tim.Bytes();
    // Zero padding puts the file exactly at MAX_TIM_FILE_SIZE, which must still load.
    bytes.resize(MAX_TIM_FILE_SIZE, 0);
    ASSERT_TRUE(WriteBytes(big, bytes));
    EXPECT_EQ(LoadTimNamed(big.c_str(), "big.tim"), 0);
    // The source path keeps the full path the file was loaded from, while FileName holds the given
    // name.
    EXPECT_STREQ(TextureSourcePath(0), big.c_str());
}

TEST_F(TimReaderTest, LargestImageFillsTheWholeBitmap) {
    Tim tim;
    tim.fileWidth = 256;
    tim.height = 256;
    tim.pixels.assign(256 * 256 * 2, 0);
    // The second-to-last byte is the low byte of the last pixel: 0x1F is red 31, shown as 248.
    tim.pixels[tim.pixels.size() - 2] = 0x1F; // last pixel red
    ASSERT_EQ(Load(tim), 0);
    ExpectPixel(Textures[0], 256 * 256 - 1, 248, 0, 0);
    ExpectPixel(Textures[0], 256 * 256 - 2, 0, 0, 0);
}

// Each row: the image, and the text the reader must print on stderr.
struct Rejection {
    const char* what;
    Tim tim;
    long cutTo; // bytes of the image kept; -1 keeps them all
    const char* message;
};

// The image gets a table when bit 1 of flags is clear, with 16 entries when the low two bits are
// zero and 256 otherwise; its pixels are zeroed.
Tim Image(uint32_t flags, int16_t fileWidth, int16_t height) {
    Tim tim;
    tim.flags = flags;
    if ((flags & 2) == 0) tim.clut = GradientClut((flags & 3) == 0 ? 16 : 256);
    tim.fileWidth = fileWidth;
    tim.height = height;
    size_t rowBytes = static_cast<size_t>(fileWidth) * 2; // the file's width counts 16-bit units
    // Pixels are made only when both sides are positive; a negative width cast to size_t would ask
    // for a vast buffer.
    if (fileWidth > 0 && height > 0) tim.pixels.assign(rowBytes * height, 0);
    return tim;
}

TEST_F(TimReaderTest, BadImagesAreRejectedAndTheSlotStaysFree) {
    // Widths are reported in pixels: 24 units at 8 bits is 48, 3 at 4 bits is 12, and 128 at 4
    // bits is 512. Cut lengths count 8 bytes of id and flags, then any table block, then a 12-byte
    // image header: 20 + 31 leaves a 16-bit 4 x 4 image one byte short of its 32, and 12 + 8 + 32
    // + 12 + 7 leaves a 4-bit image one byte short of its 8.
    const Rejection rows[] = {
        {"8-bit width 24 is 48 pixels", Image(TIM_MODE_8BIT, 24, 4), -1,
         "Width of 48 is invalid in /textures//test.tim.  Not a power of two\n"},
        {"height 3", Image(TIM_MODE_16BIT, 4, 3), -1,
         "Height of 3 is invalid in /textures//test.tim.  Not a power of two\n"},
        {"width tested before height", Image(TIM_MODE_4BIT, 3, 3), -1, "Width of 12 is invalid"},
        {"negative width", Image(TIM_MODE_16BIT, -4, 1), -1, "Width of -4 is invalid"},
        {"width above 256", Image(TIM_MODE_4BIT, 128, 1), -1, "Width of 512 is invalid"},
        {"height above 256", Image(TIM_MODE_16BIT, 1, 512), -1, "Height of 512 is invalid"},
        {"pixel rows cut short", Image(TIM_MODE_16BIT, 4, 4), 20 + 31, "cut short"},
        {"4-bit pixel rows cut short", Image(TIM_MODE_4BIT, 1, 4), 12 + 8 + 32 + 12 + 7, "cut short"},
        {"header cut short", Image(TIM_MODE_16BIT, 1, 1), 10, "cut short"},
        {"image header cut short", Image(TIM_MODE_16BIT, 1, 1), 18, "cut short"},
        {"look-up table cut short", Image(TIM_MODE_8BIT, 1, 1), 12 + 8 + 100, "cut short"},
        {"empty file", Image(TIM_MODE_16BIT, 1, 1), 0, "cut short"},
    };
    for (const Rejection& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<uint8_t> bytes = row.tim.Bytes();
        // A cutTo of -1 keeps the whole image.
        if (row.cutTo >= 0) bytes.resize(static_cast<size_t>(row.cutTo));
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadBytes(bytes), -1);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(row.message), std::string::npos) << err;
        // A refused file must not take a slot.
        EXPECT_EQ(TextureCount, 0);
    }
}

TEST_F(TimReaderTest, LookUpTableLengthBeyondTheFileIsRejected) {
    std::vector<uint8_t> bytes = Image(TIM_MODE_4BIT, 1, 1).Bytes();
    bytes[8] = 0xF4, bytes[9] = 0xFF, bytes[10] = 0xFF, bytes[11] = 0xFF; // 0xFFFFFFF4 + 12 wraps in 32 bits
    testing::internal::CaptureStderr();
    // Adding the 12 in 32 bits wraps the length to 0, yet the load must still fail with the
    // colour-table message.
    EXPECT_EQ(LoadBytes(bytes), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Colour table length"), std::string::npos);
    EXPECT_EQ(TextureCount, 0);
}

TEST_F(TimReaderTest, RejectedFileLeavesItsSlotToTheNextFile) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(Image(TIM_MODE_16BIT, 1, 1), "a.tim"), 0);
    EXPECT_EQ(Load(Image(TIM_MODE_8BIT, 24, 1), "b.tim"), -1);
    // The refused b.tim took no slot, so c.tim gets index 1 and TexId 1.
    EXPECT_EQ(Load(Image(TIM_MODE_16BIT, 2, 1), "c.tim"), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(TextureCount, 2);
    EXPECT_STREQ(Textures[1].FileName, "c.tim");
    EXPECT_EQ(Textures[1].TexId, 1);
}

TEST_F(TimReaderTest, NameLongerThanSeventyNineCharactersIsRejected) {
    // A name of 79 characters is the longest one kept; at 80 the load is refused and the count
    // stays at 1.
    std::string longest(79, 'n');
    EXPECT_EQ(Load(Image(TIM_MODE_16BIT, 1, 1), longest.c_str()), 0);
    EXPECT_EQ(std::string(Textures[0].FileName), longest);
    std::string tooLong(80, 'n');
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(Image(TIM_MODE_16BIT, 1, 1), tooLong.c_str()), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Name length of 80 is invalid"), std::string::npos);
    EXPECT_EQ(TextureCount, 1);
}

TEST_F(TimReaderTest, FullLibraryTakesNoMoreImages) {
    // Starting one below MAX_TEXTURES, one more load fills the last slot and the next load is
    // refused.
    TextureCount = MAX_TEXTURES - 1;
    EXPECT_EQ(Load(Image(TIM_MODE_16BIT, 1, 1)), MAX_TEXTURES - 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(Image(TIM_MODE_16BIT, 1, 1)), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("full"), std::string::npos);
    EXPECT_EQ(TextureCount, MAX_TEXTURES);
}

TEST_F(TimReaderTest, LoadTimReadsTheFileAndCutsTheTextureDirectory) {
    TempDir dir;
    ASSERT_TRUE(SetTextureDirectory(dir.Path().c_str()));
    ASSERT_TRUE(WriteBytes(dir.File("Rock.tim"), Image(TIM_MODE_16BIT, 2, 2).Bytes()));
    std::string path = std::string(TextureDirectory) + "/Rock.tim"; // two separators in a row
    // LoadTim cuts the directory and both separators, storing only Rock.tim.
    EXPECT_EQ(LoadTim(path.c_str()), 0);
    EXPECT_STREQ(Textures[0].FileName, "Rock.tim");
    // A missing file and a directory both return -1 and take no slot, so the count stays at 1.
    EXPECT_EQ(LoadTim((std::string(TextureDirectory) + "/missing.tim").c_str()), -1);
    EXPECT_EQ(LoadTim(std::string(TextureDirectory).c_str()), -1); // a folder is not an image
    EXPECT_EQ(TextureCount, 1);
}

TEST_F(TimReaderTest, LoadTimNamedKeepsTheGivenName) {
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.File("w.tim"), Image(TIM_MODE_16BIT, 1, 1).Bytes()));
    // The second argument becomes FileName, whatever the path holds.
    EXPECT_EQ(LoadTimNamed(dir.File("w.tim").c_str(), "w.tim"), 0);
    EXPECT_STREQ(Textures[0].FileName, "w.tim");
}

TEST(IsPowerOfTwoTest, CountsSetBitsOverThirtyTwoBits) {
    struct Row {
        int32_t n;
        bool expected;
    };
    // 0 and INT32_MIN pass along with the true powers, so any value with at most one bit set over
    // 32 bits counts; -1, -64 and INT32_MAX have many bits set and fail.
    const Row rows[] = {{0, true},       {1, true},         {2, true},       {64, true},        {256, true},
                        {1 << 30, true}, {INT32_MIN, true}, {3, false},      {48, false},       {255, false},
                        {-1, false},     {-64, false},      {-32768, false}, {INT32_MAX, false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsPowerOfTwo(row.n), row.expected) << row.n;
}

} // namespace
