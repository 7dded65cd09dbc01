// texture_library_test.cpp — finding textures by name and scanning the texture
// directory: which files, in which order, and what a full library does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "tests/support/test_files.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

// A 16-bit direct-colour TIM of width x height pixels, all of one colour.
std::vector<uint8_t> SmallTim(int16_t width = 2, int16_t height = 2, uint16_t colour = 0x001F) {
    // Writes two header words, then a block whose length counts its own 12 bytes (length, x, y,
    // width, height) plus two bytes per pixel: 2 × 2 gives 20.
    ByteWriter out;
    out.U32(0x10), out.U32(TIM_MODE_16BIT), out.U32(12 + width * height * 2);
    out.I16(0), out.I16(0), out.I16(width), out.I16(height);
    for (int i = 0; i < width * height; ++i)
        out.U16(colour);
    return std::move(out.bytes);
}

// The library and its directory are global, so each test gets a fresh TempDir, and TextureCount is
// zeroed before and after it.
class TextureLibraryTest : public ::testing::Test {
  protected:
    TempDir dir;

    void SetUp() override {
        TextureCount = 0;
        // A failed assert here stops the test before its body runs.
        ASSERT_TRUE(SetTextureDirectory(dir.Path().c_str()));
    }
    void TearDown() override { TextureCount = 0; }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes = SmallTim()) {
        ASSERT_TRUE(WriteBytes(dir.File(name), bytes));
    }

    // Lists only slots below TextureCount; names left in higher slots are ignored.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < TextureCount; ++i)
            names.push_back(Textures[i].FileName);
        return names;
    }
};

// Only regular files whose names end in ".tim", in any letter case, are loaded. "d.tima", "tim",
// "e.tim.bak", notes.txt and the folder "sub.tim" are not.
TEST_F(TextureLibraryTest, ScanLoadsTimFilesInCaseInsensitiveNameOrder) {
    for (const char* name :
         {"b.TIM", "A.tim", "c.Tim", "Ab.tim", "A_b.tim", "notes.txt", "d.tima", "tim", "e.tim.bak"})
        Write(name);
    std::filesystem::create_directory(dir.File("sub.tim")); // a folder is no image
    ScanTextureDirectory(TextureDirectory);
    // Compared in upper case, so '_' sorts after the letters.
    const std::vector<std::string> expected = {"A.tim", "Ab.tim", "A_b.tim", "b.TIM", "c.Tim"};
    // In upper case, "A.TIM", "AB.TIM" and "A_B.TIM" fall in this order because '.' < 'B' < '_' in
    // ASCII.
    EXPECT_EQ(Names(), expected);
    // Each loaded slot's TexId equals its index.
    for (int i = 0; i < TextureCount; ++i)
        EXPECT_EQ(Textures[i].TexId, i);
}

// The rejected b.tim takes no slot, so c.tim lands in slot 1 right after a.tim. The reason goes to
// stderr with TextureDirectory followed by "/b.tim".
TEST_F(TextureLibraryTest, RejectedFileBetweenGoodOnesLeavesNoGap) {
    Write("a.tim");
    Write("b.tim", SmallTim(3, 2)); // width 3 is not a power of two
    Write("c.tim");
    testing::internal::CaptureStderr();
    ScanTextureDirectory(TextureDirectory);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.tim", "c.tim"}));
    EXPECT_NE(err.find("Width of 3 is invalid in " + std::string(TextureDirectory) + "/b.tim"),
              std::string::npos)
        << err;
}

// A scan appends from the current TextureCount without clearing. With slot 0 taken, x.tim and
// y.tim land in slots 1 and 2; after the count is reset to 0, the same files get slots 0 and 1
// again.
TEST_F(TextureLibraryTest, ScanAppendsAfterFilledSlotsAndRepeatsTheSameIndices) {
    Write("x.tim");
    Write("y.tim", SmallTim(4, 4, 0x7C00));
    TextureCount = 1; // slot 0 already taken
    ScanTextureDirectory(TextureDirectory);
    EXPECT_EQ(TextureCount, 3);
    EXPECT_EQ(FindTexture("y.tim"), 2);
    TextureCount = 0; // as a map load does
    ScanTextureDirectory(TextureDirectory);
    EXPECT_EQ(Names(), (std::vector<std::string>{"x.tim", "y.tim"}));
    // Slot 1 now holds y.tim, so its width is the 4 written in that file.
    EXPECT_EQ(Textures[1].p.w, 4);
    EXPECT_EQ(Textures[1].bitmap[2], 248); // blue of the 0x7C00 image
}

// An empty directory and one that does not exist both load nothing and leave the count at 0.
TEST_F(TextureLibraryTest, MissingOrEmptyDirectoryLoadsNothing) {
    ScanTextureDirectory(TextureDirectory);
    EXPECT_EQ(TextureCount, 0);
    ScanTextureDirectory(dir.File("absent/").c_str());
    EXPECT_EQ(TextureCount, 0);
}

// With two slots free, a.tim and b.tim fill them in name order and the scan stops. Stderr must
// mention "2 files"; here two files were loaded and two were left out.
TEST_F(TextureLibraryTest, FullLibraryStopsTheScan) {
    for (const char* name : {"a.tim", "b.tim", "c.tim", "d.tim"})
        Write(name);
    TextureCount = MAX_TEXTURES - 2;
    testing::internal::CaptureStderr();
    ScanTextureDirectory(TextureDirectory);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(TextureCount, MAX_TEXTURES);
    EXPECT_STREQ(Textures[MAX_TEXTURES - 1].FileName, "b.tim");
    EXPECT_NE(err.find("2 files"), std::string::npos) << err;
}

// Matching is exact, letter case and extension included; an empty or null name finds nothing.
TEST_F(TextureLibraryTest, FindTextureMatchesExactlyWithLetterCase) {
    Write("Rock.tim");
    Write("rock.tim");
    ScanTextureDirectory(TextureDirectory);
    ASSERT_EQ(TextureCount, 2);
    EXPECT_EQ(FindTexture("Rock.tim"), 0);
    EXPECT_EQ(FindTexture("rock.tim"), 1);
    EXPECT_EQ(FindTexture("ROCK.tim"), -1);
    EXPECT_EQ(FindTexture("Rock"), -1);
    EXPECT_EQ(FindTexture(""), -1);
    EXPECT_EQ(FindTexture(nullptr), -1);
    TextureCount = 1; // slot 1 still holds its name but is no longer filled
    EXPECT_EQ(FindTexture("rock.tim"), -1);
}

// Scanning twice without resetting the count loads same.tim into slots 0 and 1, and the lower
// index is returned.
TEST_F(TextureLibraryTest, FindTextureReturnsTheFirstOfEqualNames) {
    Write("same.tim");
    ScanTextureDirectory(TextureDirectory);
    ScanTextureDirectory(TextureDirectory);
    ASSERT_EQ(TextureCount, 2);
    EXPECT_EQ(FindTexture("same.tim"), 0);
}

// A '/' is added only when it is missing. A name of TEXTURE_DIRECTORY_SIZE characters is refused,
// and the previous directory stays.
TEST(TextureDirectoryTest, SetTextureDirectoryEndsWithOneSeparator) {
    ASSERT_TRUE(SetTextureDirectory("/data/tims"));
    EXPECT_STREQ(TextureDirectory, "/data/tims/");
    ASSERT_TRUE(SetTextureDirectory("/data/tims/"));
    EXPECT_STREQ(TextureDirectory, "/data/tims/");
    EXPECT_FALSE(SetTextureDirectory(std::string(TEXTURE_DIRECTORY_SIZE, 'd').c_str()));
    EXPECT_STREQ(TextureDirectory, "/data/tims/");
}

} // namespace
