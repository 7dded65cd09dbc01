// vram_arrange_test.cpp — arranging a folder whose textures overlap: the new folder's
// layout passes the level check, the original folder stays byte for byte as it was,
// and textures that cannot fit are refused with what is missing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "document/floors.h"
#include "export/level_check.h"
#include "export/psx_export.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"
#include "textures/tim_convert.h"
#include "textures/tim_reader.h"
#include "textures/vram_arrange.h"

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
    ASSERT_TRUE(ArrangeTextures(TexturesInUseOrder(), TWO_BUFFERS, placed, &problem)) << problem;
    EXPECT_EQ(placed.size(), 8u);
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
        if (name == "unused.tim") EXPECT_EQ(moved, bytes);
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
    EXPECT_FALSE(ArrangeTextures(TexturesInUseOrder(), TWO_BUFFERS, placed, &problem));
    EXPECT_NE(problem.find("of 10 textures do not fit"), std::string::npos) << problem;
    EXPECT_NE(problem.find("more units of video memory"), std::string::npos) << problem;
    EXPECT_TRUE(placed.empty());
}

} // namespace
