// texture_import_test.cpp — imported pictures get names of their own, free places and
// new library slots, and never replace a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_browser_logic.h"
#include "textures/texture_import.h"
#include "textures/texture_library.h"

namespace {

// Builds a 16 × 16 image of one colour, four bytes per texel, and converts it at the given depth.
// A failed conversion is reported with its problem text, but a picture is still returned.
TimPicture FlatPicture(TexelDepth depth) {
    RgbaImage image;
    image.width = image.height = 16;
    for (int i = 0; i < 16 * 16; i++)
        image.rgba.insert(image.rgba.end(), {200, 100, 50, 255});
    ConvertOptions options;
    options.depth = depth;
    TimPicture picture;
    std::string problem;
    EXPECT_TRUE(ConvertToTim(image, options, picture, &problem)) << problem;
    return picture;
}

// brick.tim and brick-2.tim exist, so any picture whose name reduces to brick gets brick-3.tim.
// The rows show an extension being dropped or absent alike, a space turned to '_', a leading '.'
// also turned to '_', and an empty name falling back to texture.tim.
TEST(TextureImportTest, NamesAreTheirOwnAndUnique) {
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.File("brick.tim"), {1}));
    ASSERT_TRUE(WriteBytes(dir.File("brick-2.tim"), {1}));
    struct Row {
        const char* picture;
        const char* name;
    } rows[] = {
        {"/home/me/art/Stone Wall.png", "Stone_Wall.tim"},
        {"brick.png", "brick-3.tim"},
        {"/x/brick", "brick-3.tim"},
        {"/x/.png", "_png.tim"},
        {"/x/", "texture.tim"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(UniqueTimName(dir.Path(), row.picture), row.name) << row.picture;
    // A 200-character stem is cut so that the whole name stays under TEXTURE_NAME_SIZE - 4.
    const std::string longName = UniqueTimName(dir.Path(), std::string(200, 'a') + ".png");
    EXPECT_LT(longName.size(), static_cast<size_t>(TEXTURE_NAME_SIZE - 4));
}

// Library state is global: TextureCount is cleared, and DisplayAreas is saved, replaced by two
// stacked 320 × 240 areas and restored at the end.
TEST(TextureImportTest, APictureBecomesALibrarySlotAtAFreePlace) {
    RecordingHost host;
    TempDir dir;
    ASSERT_TRUE(SetTextureDirectory(dir.Path().c_str()));
    TextureCount = 0;
    const std::vector<VramRect> saved = DisplayAreas;
    DisplayAreas = {{0, 0, 320, 240}, {0, 240, 320, 240}};
    std::string problem;
    // Each picture is placed first, then added. Each add writes its file, so UniqueTimName yields
    // flat.tim, flat-2.tim and flat-3.tim in turn.
    for (TexelDepth depth : {TIM_MODE_4BIT, TIM_MODE_8BIT, TIM_MODE_16BIT}) {
        TimPicture picture = FlatPicture(depth);
        ASSERT_TRUE(PlacePicture(picture, &problem)) << problem;
        const std::string name = UniqueTimName(TextureDirectory, "flat.png");
        const int slot = AddPictureToLibrary(picture, name, &problem);
        // The new slot is the last filled one.
        ASSERT_EQ(slot, TextureCount - 1) << problem;
        EXPECT_EQ(Textures[slot].FileName, name);
        // The file on disk holds exactly the bytes TimFileBytes gives for the picture.
        EXPECT_EQ(ReadBytes(dir.File(name)), TimFileBytes(picture));
    }
    EXPECT_TRUE(FileExists(dir.File("flat-3.tim")));
    // The three lie side by side, each clear of the others and of the display areas.
    for (int a = 0; a < TextureCount; a++) {
        for (const VramRect& area : DisplayAreas)
            EXPECT_FALSE(VramOverlap(SlotImageRect(Textures[a]), area));
        // Each pair of slots is checked once, since b runs from a + 1.
        for (int b = a + 1; b < TextureCount; b++) {
            EXPECT_FALSE(VramOverlap(SlotImageRect(Textures[a]), SlotImageRect(Textures[b])));
            EXPECT_FALSE(VramOverlap(SlotClutRect(Textures[a]), SlotClutRect(Textures[b])));
        }
    }
    // The browser's tooltip names each: file, depth, size, places.
    EXPECT_EQ(TextureTooltipText(0), "flat.tim\n4-bit, 16 x 16 texels\nimage at " +
                                         VramRectText(SlotImageRect(Textures[0])) + "\ncolour table at " +
                                         VramRectText(SlotClutRect(Textures[0])));
    // The 16-bit slot's tooltip has no colour-table line.
    EXPECT_EQ(TextureTooltipText(2), "flat-3.tim\n16-bit, 16 x 16 texels\nimage at " +
                                         VramRectText(SlotImageRect(Textures[2])));
    // Slot 3 is past TextureCount, so its tooltip is empty.
    EXPECT_EQ(TextureTooltipText(3), "");
    // Never over a file that is there.
    ASSERT_TRUE(WriteBytes(dir.File("taken.tim"), {7}));
    // Adding under a name already on disk returns -1 with "exists already" in the problem text. It
    // leaves the file's single byte 7 in place and adds no slot.
    EXPECT_EQ(AddPictureToLibrary(FlatPicture(TIM_MODE_4BIT), "taken.tim", &problem), -1);
    EXPECT_NE(problem.find("exists already"), std::string::npos);
    EXPECT_EQ(ReadBytes(dir.File("taken.tim")), std::vector<uint8_t>{7});
    EXPECT_EQ(TextureCount, 3);
    DisplayAreas = saved;
}

} // namespace
