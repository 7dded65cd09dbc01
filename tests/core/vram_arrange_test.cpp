// vram_arrange_test.cpp — arranging a folder whose textures overlap: the new folder's
// layout passes the level check, the original folder stays byte for byte as it was,
// and textures that cannot fit are refused with what is missing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "document/floors.h"
#include "export/level_check.h"
#include "export/psx_export.h"
#include "export/textures_in_use.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_directory.h"
#include "textures/texture_import.h"
#include "textures/texture_library.h"
#include "textures/tim_convert.h"
#include "textures/tim_reader.h"
#include "textures/vram_arrange.h"
#include "textures/vram_picture.h"

namespace {

const std::vector<VramRect> TWO_BUFFERS = {{0, 0, 320, 240}, {0, 240, 320, 240}};

std::vector<uint8_t> TimBytes(TexelDepth depth, int width, int height, int x, int y, int cx, int cy,
                              uint16_t colour) {
    TimPicture p;
    p.depth = depth;
    p.width = width, p.height = height;
    p.x = x, p.y = y, p.clutX = cx, p.clutY = cy;
    p.clut.assign(static_cast<size_t>(ClutEntries(depth)), colour);
    p.words.assign(static_cast<size_t>(width / TexelsPerUnit(depth)) * height, 0x1111);
    return TimFileBytes(p);
}

// One tile a texture, for every slot of the library but the last (which no polygon uses).
void MapUsingAllButTheLast() {
    ResetDocument();
    for (int slot = 0; slot + 1 < TextureCount; slot++) {
        const int f = AddFloorTile({static_cast<int16_t>(slot * 600), 0, 0, 0});
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
        doc.floors[f].TexId = slot;
    }
}

bool IsVideoMemoryKind(LevelCheckKind kind) {
    return kind == CHECK_IMAGE_OVERLAP || kind == CHECK_IMAGE_ON_CLUT || kind == CHECK_CLUT_OVERLAP ||
           kind == CHECK_PAGE_CROSSING || kind == CHECK_CLUT_ALIGNMENT ||
           kind == CHECK_OUTSIDE_VIDEO_MEMORY || kind == CHECK_IN_DISPLAY_AREA;
}

int VideoMemoryFindings() {
    LevelCheckOptions options;
    options.displayAreas = TWO_BUFFERS;
    int n = 0;
    for (const LevelCheckFinding& f : CheckLevel(options))
        n += IsVideoMemoryKind(f.kind);
    return n;
}

TEST(VramArrangeTest, AnOverlappingFolderComesOutClean) {
    RecordingHost host;
    TempDir dir;
    const std::string from = dir.File("tims");
    ASSERT_EQ(mkdir(from.c_str(), 0777), 0);
    // Piled up at one place (and some in the display area), two sharing a colour table,
    // one of each width class, and one the map does not use.
    const std::map<std::string, std::vector<uint8_t>> files = {
        {"a.tim", TimBytes(TIM_MODE_4BIT, 64, 64, 320, 0, 320, 480, 0x1F)},
        {"b.tim", TimBytes(TIM_MODE_4BIT, 64, 64, 320, 0, 320, 480, 0x1F)},
        {"c.tim", TimBytes(TIM_MODE_4BIT, 256, 128, 100, 100, 330, 480, 0x3E0)},
        {"d.tim", TimBytes(TIM_MODE_8BIT, 256, 256, 330, 0, 320, 481, 0x7C00)},
        {"e.tim", TimBytes(TIM_MODE_8BIT, 64, 32, 340, 20, 0, 0, 0x7C00)},
        {"f.tim", TimBytes(TIM_MODE_16BIT, 256, 256, 500, 100, 0, 0, 0)},
        {"g.tim", TimBytes(TIM_MODE_16BIT, 128, 64, 320, 0, 0, 0, 0)},
        {"h.tim", TimBytes(TIM_MODE_16BIT, 32, 32, 1000, 0, 0, 0, 0)},
        {"unused.tim", TimBytes(TIM_MODE_4BIT, 16, 16, 320, 0, 320, 480, 0x1234)},
    };
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(WriteBytes(from + "/" + name, bytes));
    ASSERT_TRUE(SetTextureDirectory(from.c_str()));
    TextureCount = 0;
    ScanTextureDirectory(TextureDirectory);
    ASSERT_EQ(TextureCount, 9);
    ASSERT_STREQ(Textures[8].FileName, "unused.tim");
    MapUsingAllButTheLast();
    ASSERT_GT(VideoMemoryFindings(), 0);

    std::vector<ArrangedTexture> placed;
    std::string problem;
    ASSERT_TRUE(ArrangeTextures(TWO_BUFFERS, placed, &problem)) << problem;
    EXPECT_EQ(placed.size(), 9u); // the one the map does not use too
    const std::string to = ArrangedFolderName(from);
    EXPECT_EQ(to, from + "-arranged");
    ASSERT_TRUE(WriteArrangedFolder(TextureDirectory, to, placed, &problem)) << problem;
    EXPECT_EQ(ArrangedFolderName(from + "/"), from + "-arranged-2");
    EXPECT_FALSE(WriteArrangedFolder(TextureDirectory, to, placed, &problem));
    EXPECT_NE(problem.find("exists already"), std::string::npos);

    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(ReadBytes(from + "/" + name), bytes) << "the original " << name << " changed";
        const std::vector<uint8_t> moved = ReadBytes(to + "/" + name);
        ASSERT_EQ(moved.size(), bytes.size()) << name;
    }
    // The new folder, read as the library, passes the level check's video-memory rules;
    // the two textures that shared a colour table still share one.
    ASSERT_TRUE(SetTextureDirectory(to.c_str()));
    TextureCount = 0;
    ScanTextureDirectory(TextureDirectory);
    ASSERT_EQ(TextureCount, 9);
    EXPECT_EQ(VideoMemoryFindings(), 0);
    EXPECT_EQ(Textures[0].ClutRect.x, Textures[1].ClutRect.x);
    EXPECT_EQ(Textures[0].ClutRect.y, Textures[1].ClutRect.y);
    EXPECT_FALSE(Textures[0].p.x == Textures[1].p.x && Textures[0].p.y == Textures[1].p.y);
}

// Every slot of the library lies inside video memory, in one texture page, clear of the
// display areas, and no two clash.
void ExpectCleanLibrary() {
    EXPECT_TRUE(LibraryClashes().empty()) << LibraryClashes().size() << " overlaps";
    for (int slot = 0; slot < TextureCount; slot++) {
        SCOPED_TRACE(Textures[slot].FileName);
        const TexelDepth depth = DepthOfFlags(Textures[slot].TimFlags);
        const VramRect image = SlotImageRect(Textures[slot]);
        EXPECT_TRUE(InsideVram(image));
        if (depth != TIM_MODE_24BIT) {
            EXPECT_TRUE(FitsOnePage(image, depth));
        }
        for (const VramRect& area : TWO_BUFFERS) {
            EXPECT_FALSE(VramOverlap(image, area));
            EXPECT_FALSE(VramOverlap(SlotClutRect(Textures[slot]), area));
        }
    }
}

// Reads the folder as the library.
void ScanFolder(const std::string& folder) {
    ASSERT_TRUE(SetTextureDirectory(folder.c_str()));
    TextureCount = 0;
    ScanTextureDirectory(TextureDirectory);
}

// Two pictures imported into free places beside two older textures, the map using only
// one older texture: the arranged folder places all four clear of each other, as the
// arrangement's own picture of them showed.
TEST(VramArrangeTest, TexturesTheMapDoesNotUseAreArrangedToo) {
    RecordingHost host;
    TempDir dir;
    const std::string from = dir.File("tims");
    ASSERT_EQ(mkdir(from.c_str(), 0777), 0);
    // The used texture far from the first free page, which the unused one holds.
    ASSERT_TRUE(WriteBytes(from + "/old.tim", TimBytes(TIM_MODE_4BIT, 64, 64, 640, 256, 320, 500, 0x1F)));
    ASSERT_TRUE(WriteBytes(from + "/other.tim", TimBytes(TIM_MODE_8BIT, 64, 64, 320, 0, 320, 501, 0x3E0)));
    ScanFolder(from);
    ASSERT_EQ(TextureCount, 2);
    for (const char* name : {"leaf.tim", "bark.tim"}) {
        TimPicture picture;
        picture.depth = TIM_MODE_16BIT;
        picture.width = picture.height = 64;
        picture.words.assign(64 * 64, 0x1234);
        std::string problem;
        ASSERT_TRUE(PlacePicture(picture, &problem)) << problem;
        ASSERT_GE(AddPictureToLibrary(picture, name, &problem), 0) << problem;
    }
    ASSERT_EQ(TextureCount, 4);
    ExpectCleanLibrary(); // imported into free places: clean before
    ResetDocument();
    const int f = AddFloorTile({0, 0, 0, 0});
    doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
    doc.floors[f].TexId = FindTexture("old.tim");
    ASSERT_EQ(TexturesInUseOrder().size(), 1u);

    std::vector<ArrangedTexture> placed;
    std::string problem;
    ASSERT_TRUE(ArrangeTextures(TWO_BUFFERS, placed, &problem)) << problem;
    EXPECT_EQ(placed.size(), 4u);
    EXPECT_TRUE(LibraryClashes(placed).empty()); // what the arrangement's picture shows
    const std::vector<ArrangedTexture> shown = placed;
    std::map<std::string, VramRect> planned;
    for (const ArrangedTexture& t : placed)
        planned[Textures[t.slot].FileName] = t.image;
    const std::string to = from + "-arranged";
    std::vector<std::string> leftOut{"x"};
    ASSERT_TRUE(WriteArrangedFolder(TextureDirectory, to, placed, &problem, &leftOut)) << problem;
    EXPECT_TRUE(leftOut.empty());

    ScanFolder(to);
    ASSERT_EQ(TextureCount, 4);
    ExpectCleanLibrary();
    for (int slot = 0; slot < TextureCount; slot++) {
        const VramRect image = SlotImageRect(Textures[slot]), want = planned[Textures[slot].FileName];
        EXPECT_TRUE(image.x == want.x && image.y == want.y) << Textures[slot].FileName;
    }
}

// What the library does not read (a file past any TIM's size, one that is no TIM) is
// left out and named rather than failing the whole; 24-bit images stay where they are
// and the others go round them; two 24-bit images on each other are refused by name.
TEST(VramArrangeTest, SkippedFilesAreLeftOutAndTwentyFourBitImagesStay) {
    RecordingHost host;
    TempDir dir;
    const std::string from = dir.File("tims");
    ASSERT_EQ(mkdir(from.c_str(), 0777), 0);
    ASSERT_TRUE(WriteBytes(from + "/a.tim", TimBytes(TIM_MODE_16BIT, 256, 256, 320, 0, 0, 0, 0)));
    ASSERT_TRUE(WriteBytes(from + "/b.tim", TimBytes(TIM_MODE_4BIT, 64, 64, 320, 0, 320, 500, 0x1F)));
    // 24-bit, 64 units x 64 rows at the place a.tim and b.tim take now.
    ASSERT_TRUE(WriteBytes(from + "/deep.tim", TimBytes(TIM_MODE_24BIT, 64, 64, 320, 0, 0, 0, 0)));
    ASSERT_TRUE(WriteBytes(from + "/junk.tim", {1, 2, 3, 4, 5}));
    ASSERT_TRUE(WriteBytes(from + "/big.tim", {}));
    ASSERT_EQ(truncate((from + "/big.tim").c_str(), 1ll << 30), 0);
    ScanFolder(from);
    ASSERT_EQ(TextureCount, 3);
    const std::vector<uint8_t> deep = ReadBytes(from + "/deep.tim");

    std::vector<ArrangedTexture> placed;
    std::string problem;
    ASSERT_TRUE(ArrangeTextures(TWO_BUFFERS, placed, &problem)) << problem;
    EXPECT_EQ(placed.size(), 2u);
    EXPECT_TRUE(LibraryClashes(placed).empty());
    std::vector<std::string> leftOut;
    const std::string to = from + "-arranged";
    ASSERT_TRUE(WriteArrangedFolder(TextureDirectory, to, placed, &problem, &leftOut)) << problem;
    EXPECT_EQ(leftOut, (std::vector<std::string>{"big.tim", "junk.tim"}));
    EXPECT_FALSE(FileExists(to + "/big.tim"));
    EXPECT_FALSE(FileExists(to + "/junk.tim"));
    EXPECT_EQ(ReadBytes(to + "/deep.tim"), deep);
    ScanFolder(to);
    ASSERT_EQ(TextureCount, 3);
    ExpectCleanLibrary();

    ASSERT_TRUE(WriteBytes(from + "/deeper.tim", TimBytes(TIM_MODE_24BIT, 64, 64, 350, 10, 0, 0, 0)));
    ScanFolder(from);
    EXPECT_FALSE(ArrangeTextures(TWO_BUFFERS, placed, &problem));
    EXPECT_NE(problem.find("24-bit images \"deep.tim\" and \"deeper.tim\" overlap"), std::string::npos)
        << problem;
    EXPECT_TRUE(placed.empty());
}

TEST(VramArrangeTest, TexturesThatCannotFitAreRefusedWithWhatIsMissing) {
    RecordingHost host;
    // Nine full 16-bit pages and one more for the map to leave out: eight pages are free
    // beside the display areas at most.
    TextureCount = 0;
    for (int i = 0; i < 11; i++) {
        const std::vector<uint8_t> bytes = TimBytes(TIM_MODE_16BIT, 256, 256, 320, 0, 0, 0, 0);
        ASSERT_GE(
            LoadTimFromBytes(bytes.data(), bytes.size(), ("tims/p" + std::to_string(i) + ".tim").c_str()), 0);
    }
    MapUsingAllButTheLast();
    std::vector<ArrangedTexture> placed;
    std::string problem;
    EXPECT_FALSE(ArrangeTextures(TWO_BUFFERS, placed, &problem));
    EXPECT_NE(problem.find("of 11 textures do not fit"), std::string::npos) << problem;
    EXPECT_NE(problem.find("more units of video memory"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Not placed: \""), std::string::npos) << problem;
    EXPECT_TRUE(placed.empty());
}

} // namespace
