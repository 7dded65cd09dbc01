// level_check_test.cpp — the level check's findings on small fixtures, each beside its
// absence one step away; its export-limit errors against what the export itself does
// on generated maps; the budget summary and one floor's visible set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "document/floors.h"
#include "document/texture_names.h"
#include "document/walls.h"
#include "export/level_check.h"
#include "export/psx_export.h"
#include "export/pvs.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"

namespace {

// Library slot `slot` as a TIM would fill it: depth (TIM_MODE_*), image rectangle in
// video-memory units, colour table rectangle, and a colour table of its own colours.
void SetTexture(int slot, uint32_t depth, VramRect image, VramRect clut) {
    // Textures is the shared library table and only the fields written below change, so any other
    // field of the slot keeps whatever an earlier case left in it.
    TextureSlot& s = Textures[slot];
    s.TimFlags = depth;
    // The image rectangle comes in video-memory units and is stored in texels: a 4-bit image 16
    // units wide becomes 64 texels, an 8-bit one 128 units wide becomes 256. Every other depth,
    // 24-bit included, takes one texel per unit.
    const int texelsPerUnit = depth == TIM_MODE_4BIT ? 4 : depth == TIM_MODE_8BIT ? 2 : 1;
    s.p = {static_cast<int16_t>(image.x), static_cast<int16_t>(image.y),
           static_cast<int16_t>(image.w * texelsPerUnit), static_cast<int16_t>(image.h)};
    s.ClutRect = {static_cast<int16_t>(clut.x), static_cast<int16_t>(clut.y), static_cast<int16_t>(clut.w),
                  static_cast<int16_t>(clut.h)};
    // Entry i of slot s holds 0x100 * (s + 1) + i, so slot 0's table runs from 0x100 and slot 1's
    // from 0x200. Two slots never hold equal tables unless one is copied over the other, as the
    // same-colours case does.
    for (int i = 0; i < 256; i++)
        s.Clut[i] = static_cast<uint16_t>(0x100 * (slot + 1) + i);
    // Findings name textures by this file name, so slot 1 appears as "tex1.tim", the name the
    // texture cases look for.
    std::snprintf(s.FileName, sizeof s.FileName, "tex%d.tim", slot);
    s.TexId = slot;
}

// Two 4-bit textures, 64 x 64 texels, side by side in one texture page right of the
// display area, with their colour tables side by side below it.
void CleanTextures() {
    // Only slots 0 and 1 are filled, so a TexId of 2 names no filled slot.
    TextureCount = 2;
    // Slot 0's image covers units 320 to 336 and slot 1's covers 384 to 400, both on rows 0 to 63.
    // Their tables sit side by side on row 480, at 320 to 336 and 336 to 352.
    SetTexture(0, TIM_MODE_4BIT, {320, 0, 16, 64}, {320, 480, 16, 1});
    SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {336, 480, 16, 1});
}

// Sets both the textured state and the slot; the untextured and missing-texture cases each undo
// one of the two.
void TexturePolygon(MapPolygon& p, int slot) {
    p.textureState = TEXTURE_STATE_TEXTURED;
    p.TexId = slot;
}

// Two tiles, one step apart in height, floor f and every wall textured with slot f % 2.
void TwoTileMap() {
    // Every fixture starts from a reset document, so floors, walls and entities from an earlier
    // case never build up.
    ResetDocument();
    CleanTextures();
    AddFloorTile({0, 0, 0, 0});
    // The second tile sits at x 600 and height -128 beside the first, which gives RegenerateWalls
    // a step to close with walls.
    AddFloorTile({600, -128, 0, 0});
    RegenerateWalls();
    // By parity, floor 1 and the odd walls use slot 1, the only slot the texture cases change, so
    // a finding about slot 1 must name floor 1.
    for (int f = 0; f < doc.numFloors; f++)
        TexturePolygon(doc.floors[f], f % 2);
    for (int w = 0; w < doc.numWalls; w++)
        TexturePolygon(ActiveWalls()[w], w % 2);
}

// Keeps the findings in the check's own order, which the ordering tests rely on.
std::vector<LevelCheckFinding> OfKind(const std::vector<LevelCheckFinding>& findings, LevelCheckKind kind) {
    std::vector<LevelCheckFinding> out;
    for (const LevelCheckFinding& f : findings)
        if (f.kind == kind) out.push_back(f);
    return out;
}

int Errors(const std::vector<LevelCheckFinding>& findings) {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const LevelCheckFinding& f) {
        return f.severity == CHECK_ERROR;
    }));
}

// A missing name records a test failure but still returns -1, so a caller that expects -1 (as
// textureNumber) is still failed.
long long Number(const LevelCheckFinding& f, const std::string& name) {
    for (const LevelCheckNumber& n : f.numbers)
        if (n.name == name) return n.value;
    ADD_FAILURE() << "no number \"" << name << "\" in " << LevelCheckLine(f);
    return -1;
}

// An empty result means no findings at all. The same text also serves as the failure message,
// listing everything that was found.
std::string Lines(const std::vector<LevelCheckFinding>& findings) {
    std::string text;
    for (const LevelCheckFinding& f : findings)
        text += LevelCheckLine(f) + "\n";
    return text;
}

TEST(LevelCheckTest, TheCleanFixtureHasNoFindingAndExports) {
    ScopedRecordingHost host;
    TwoTileMap();
    ASSERT_GT(doc.numWalls, 0);
    // The clean fixture must raise nothing, not even a warning, because every "not found" row
    // compares the whole output with an empty string.
    EXPECT_EQ(Lines(CheckLevel()), "");
    PsxExportFiles files;
    EXPECT_TRUE(BuildPsxExport(files));
    // An empty map has nothing to find either.
    ResetDocument();
    EXPECT_EQ(Lines(CheckLevel()), "");
    // With no floors or walls, the budget counts zero vertices, set places and errors.
    const LevelBudget empty = LevelCheckBudget();
    EXPECT_EQ(empty.vertices, 0);
    EXPECT_EQ(empty.setPlaces, 0);
    EXPECT_EQ(empty.errors, 0);
}

// Each row changes the clean fixture one step: the finding appears on one side of the
// step and not on the other, and a finding about textures names them and concerns
// the polygons using them.
struct TextureCase {
    // Shown through SCOPED_TRACE, so a failure names its row.
    const char* name;
    LevelCheckKind kind;
    // True for the row one unit or one row past the rule, false for its neighbour at the boundary.
    bool found;
    // Applied after TwoTileMap rebuilds the clean fixture, and it only ever rewrites slot 1.
    std::function<void()> change;
};

const TextureCase TEXTURE_CASES[] = {
    {"images overlapping by one unit", CHECK_IMAGE_OVERLAP, true,
     [] {
         // Starting at 335, the image covers slot 0's last unit, 335; the next row starts at 336,
         // just past it.
         SetTexture(1, TIM_MODE_4BIT, {335, 0, 16, 64}, {336, 480, 16, 1});
     }},
    {"images touching", CHECK_IMAGE_OVERLAP, false,
     [] {
         SetTexture(1, TIM_MODE_4BIT, {336, 0, 16, 64}, {336, 480, 16, 1});
     }},
    {"colour table on the other's image by one row", CHECK_IMAGE_ON_CLUT, true,
     [] {
         // The table spans x 320 to 336 on row 63, which is slot 0's last image row; row 64, in
         // the next case, is the first row below it.
         SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {320, 63, 16, 1});
     }},
    {"colour table touching the other's image", CHECK_IMAGE_ON_CLUT, false,
     [] {
         SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {320, 64, 16, 1});
     }},
    {"colour table on its own image", CHECK_IMAGE_ON_CLUT, true,
     [] {
         // Slot 1's own image covers units 384 to 400 on rows 0 to 63, so a table on row 32 lies
         // inside it.
         SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {384, 32, 16, 1});
     }},
    {"colour tables in one place with other colours", CHECK_CLUT_OVERLAP, true,
     [] {
         // Same place as slot 0's table, but the colours differ because SetTexture gives each slot
         // its own values.
         SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {320, 480, 16, 1});
     }},
    {"colour tables in one place with the same colours", CHECK_CLUT_OVERLAP, false,
     [] {
         SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {320, 480, 16, 1});
         // With slot 0's colours copied in, both tables write identical contents to the same
         // place, and the check does not flag that.
         std::memcpy(Textures[1].Clut, Textures[0].Clut, sizeof Textures[0].Clut);
     }},
    {"colour tables one row apart", CHECK_CLUT_OVERLAP, false,
     [] {
         SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {320, 481, 16, 1});
     }},
    {"4-bit image one unit past its page", CHECK_PAGE_CROSSING, true,
     [] {
         // The page holding this image ends at 384, 64 units from the display area's right edge at
         // 320. Starting at 369, the 16 units end at 385, one past it; starting at 368, the next
         // case ends exactly at 384.
         SetTexture(1, TIM_MODE_4BIT, {369, 0, 16, 64}, {336, 480, 16, 1});
     }},
    {"4-bit image ending at its page's edge", CHECK_PAGE_CROSSING, false,
     [] {
         SetTexture(1, TIM_MODE_4BIT, {368, 0, 16, 64}, {336, 480, 16, 1});
     }},
    {"8-bit image one unit past its page", CHECK_PAGE_CROSSING, true,
     [] {
         // 128 units of 8-bit image is 256 texels, and the 256-entry table is 256 wide. From 385
         // the image ends at 449, one past the page's right edge at 448.
         SetTexture(1, TIM_MODE_8BIT, {385, 0, 128, 64}, {336, 480, 256, 1});
     }},
    {"8-bit image filling its page", CHECK_PAGE_CROSSING, false,
     [] {
         SetTexture(1, TIM_MODE_8BIT, {384, 0, 128, 64}, {336, 480, 256, 1});
     }},
    {"16-bit image one row past its page", CHECK_PAGE_CROSSING, true,
     [] {
         // A 16-bit image has no colour table, hence the empty rectangle. Its rows 193 to 256 pass
         // row 256, where the 192 start of the next case ends exactly.
         SetTexture(1, TIM_MODE_16BIT, {384, 193, 64, 64}, {0, 0, 0, 0});
     }},
    {"16-bit image ending at its page's last row", CHECK_PAGE_CROSSING, false,
     [] {
         SetTexture(1, TIM_MODE_16BIT, {384, 192, 64, 64}, {0, 0, 0, 0});
     }},
    {"colour table at x 337", CHECK_CLUT_ALIGNMENT, true,
     [] {
         // The clean fixture's tables start at 320 and 336, and 352 passes as well; 337 is the
         // only start here that is not a multiple of 16.
         SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {337, 480, 16, 1});
     }},
    {"colour table at x 352", CHECK_CLUT_ALIGNMENT, false,
     [] {
         SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {352, 480, 16, 1});
     }},
    {"image one unit past the right edge", CHECK_OUTSIDE_VIDEO_MEMORY, true,
     [] {
         // 1009 + 16 = 1025, one unit past the 1024-unit width that the display-area parser also
         // uses as its right edge.
         SetTexture(1, TIM_MODE_4BIT, {1009, 0, 16, 64}, {336, 480, 16, 1});
     }},
    {"image ending at the right edge", CHECK_OUTSIDE_VIDEO_MEMORY, false,
     [] {
         SetTexture(1, TIM_MODE_4BIT, {1008, 0, 16, 64}, {336, 480, 16, 1});
     }},
    {"colour table below the last row", CHECK_OUTSIDE_VIDEO_MEMORY, true,
     [] {
         // Row 512 is past the last row, 511.
         SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {336, 512, 16, 1});
     }},
    {"image one unit inside the second display buffer", CHECK_IN_DISPLAY_AREA, true,
     [] {
         // From 305 the image reaches 321, one unit into an area ending at x 320, on rows 256 and
         // below; starting at 320, the next case only touches it.
         SetTexture(1, TIM_MODE_4BIT, {305, 256, 16, 64}, {336, 480, 16, 1});
     }},
    {"image touching the second display buffer", CHECK_IN_DISPLAY_AREA, false,
     [] {
         SetTexture(1, TIM_MODE_4BIT, {320, 256, 16, 64}, {336, 480, 16, 1});
     }},
    {"colour table in the first display buffer", CHECK_IN_DISPLAY_AREA, true,
     [] {
         // The table spans x 304 to 320 on row 239.
         SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {304, 239, 16, 1});
     }},
    {"24-bit image", CHECK_TEXTURE_DEPTH, true,
     [] {
         // A 24-bit image is flagged for its depth alone; its placement clashes with nothing else.
         SetTexture(1, TIM_MODE_24BIT, {384, 0, 64, 64}, {0, 0, 0, 0});
     }},
};

TEST(LevelCheckTest, VideoMemoryFindingsAppearOneStepPastTheRule) {
    for (const TextureCase& c : TEXTURE_CASES) {
        SCOPED_TRACE(c.name);
        // Rebuilt for every row, so no row's change carries into the next.
        TwoTileMap();
        c.change();
        const std::vector<LevelCheckFinding> findings = CheckLevel();
        const std::vector<LevelCheckFinding> of = OfKind(findings, c.kind);
        if (!c.found) {
            // A boundary row must leave the check with nothing at all to report, not just nothing
            // of its own kind.
            EXPECT_EQ(Lines(findings), "");
            continue;
        }
        // Exactly one finding of the row's kind: the change breaks one rule once.
        ASSERT_EQ(of.size(), 1u) << Lines(findings);
        const LevelCheckFinding& f = of[0];
        EXPECT_EQ(f.severity, CHECK_ERROR);
        EXPECT_NE(std::find(f.textures.begin(), f.textures.end(), "tex1.tim"), f.textures.end()) << f.message;
        // The polygons using the texture: floor 1 and the odd walls.
        EXPECT_NE(std::find(f.floors.begin(), f.floors.end(), 1), f.floors.end()) << f.message;
        // Floor numbers in a finding come out sorted.
        EXPECT_TRUE(std::is_sorted(f.floors.begin(), f.floors.end()));
        // A message is a single line, so LevelCheckLine gives one line per finding.
        EXPECT_EQ(f.message.find('\n'), std::string::npos);
    }
}

TEST(LevelCheckTest, DisplayAreaIsAnOption) {
    TwoTileMap();
    // Slot 1 is put back at the clean fixture's own place and table.
    SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {336, 480, 16, 1});
    LevelCheckOptions options;
    // This area covers x 380 to 389 and rows 60 to 69, overlapping slot 1's image on units 384 to
    // 389, rows 60 to 63. Moved down to row 64, it starts just below the image's last row.
    options.displayAreas = {{380, 60, 10, 10}};
    EXPECT_EQ(OfKind(CheckLevel(options), CHECK_IN_DISPLAY_AREA).size(), 1u);
    options.displayAreas = {{380, 64, 10, 10}};
    // With the option, the check's whole output is compared, so the area must add nothing once it
    // only touches.
    EXPECT_EQ(Lines(CheckLevel(options)), "");
}

TEST(LevelCheckTest, DisplayAreasAreReadFromTheirSettingText) {
    struct Row {
        const char* text;
        bool ok;
        std::vector<VramRect> areas;
    } rows[] = {
        {"0,0,320,240;0,240,320,240", true, {{0, 0, 320, 240}, {0, 240, 320, 240}}},
        {" 640 , 0 , 384 , 480 ", true, {{640, 0, 384, 480}}},
        {"none", true, {}},
        {"0,0,1024,512", true, {{0, 0, 1024, 512}}},
        {"0,0,1025,512", false, {}},     // one unit past the right edge
        {"0,273,320,240", false, {}},    // past the bottom
        {"0,0,0,240", false, {}},        // empty
        {"-1,0,320,240", false, {}},
        {"0,0,320", false, {}},
        {"0,0,320,240;", false, {}},     // an empty rectangle after the separator
        {"0,0,320,240x", false, {}},
        {"", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // A placeholder rectangle is put in first, so a failed parse can be shown to leave the
        // output alone and a successful one to replace it.
        std::vector<VramRect> areas = {{1, 2, 3, 4}};
        std::string problem;
        // On failure the problem text explains why, and it is printed with the failure.
        EXPECT_EQ(ParseDisplayAreas(row.text, &areas, &problem), row.ok) << problem;
        if (!row.ok) {
            EXPECT_FALSE(problem.empty());
            // Still holds only the placeholder rectangle.
            ASSERT_EQ(areas.size(), 1u);  // untouched
            continue;
        }
        ASSERT_EQ(areas.size(), row.areas.size());
        for (size_t i = 0; i < areas.size(); ++i) {
            EXPECT_EQ(areas[i].x, row.areas[i].x);
            EXPECT_EQ(areas[i].y, row.areas[i].y);
            EXPECT_EQ(areas[i].w, row.areas[i].w);
            EXPECT_EQ(areas[i].h, row.areas[i].h);
        }
        std::vector<VramRect> again;
        // Writing the parsed areas back as text and parsing that again must give the same text,
        // for the empty list as well.
        ASSERT_TRUE(ParseDisplayAreas(DisplayAreasText(areas), &again, &problem));
        EXPECT_EQ(DisplayAreasText(again), DisplayAreasText(areas));
    }
}

TEST(LevelCheckTest, TheConfiguredDisplayAreasAreTheDefault) {
    TwoTileMap();
    SetTexture(1, TIM_MODE_4BIT, {384, 0, 16, 64}, {336, 480, 16, 1});
    // DisplayAreas is shared global state read by CheckLevel without options, so it is saved here
    // and restored at the end.
    const std::vector<VramRect> saved = DisplayAreas;
    DisplayAreas = {{380, 60, 10, 10}};
    EXPECT_EQ(OfKind(CheckLevel(), CHECK_IN_DISPLAY_AREA).size(), 1u);
    // An empty list raises no display-area finding even where the image lies.
    DisplayAreas = {};
    EXPECT_EQ(OfKind(CheckLevel(), CHECK_IN_DISPLAY_AREA).size(), 0u);
    DisplayAreas = saved;
}

TEST(LevelCheckTest, UntexturedAndMissingTexturesNameTheirPolygons) {
    ScopedRecordingHost host;
    TwoTileMap();
    // One untextured floor and one untextured wall make a single finding that lists both, with a
    // count of 2 polygons.
    doc.floors[1].textureState = TEXTURE_STATE_UNTEXTURED;
    ActiveWalls()[0].textureState = TEXTURE_STATE_UNTEXTURED;
    std::vector<LevelCheckFinding> findings = OfKind(CheckLevel(), CHECK_UNTEXTURED);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].floors, std::vector<int>{1});
    EXPECT_EQ(findings[0].walls, std::vector<int>{0});
    EXPECT_EQ(Number(findings[0], "polygons"), 2);

    // One step away: textured, but with a texture the library does not hold.
    TwoTileMap();
    // TexId -1 names no slot, so the finding names no file and carries the slot number instead.
    doc.floors[1].TexId = -1;
    ActiveWalls()[0].TexId = -1;
    findings = OfKind(CheckLevel(), CHECK_TEXTURE_MISSING);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_TRUE(findings[0].textures.empty());
    EXPECT_EQ(Number(findings[0], "textureNumber"), -1);
    EXPECT_EQ(findings[0].floors, std::vector<int>{1});
    EXPECT_EQ(findings[0].walls, std::vector<int>{0});
    // Polygons keeping the names they were loaded with: one finding per name, in order
    // of first use, and those names only; an untextured polygon's kept name is no
    // missing texture.
    doc.floors[1].keptName = KeepTextureName("gone.tim");
    ActiveWalls()[0].keptName = KeepTextureName("lost.tim");
    // Floor 0 keeps a name but is untextured, so it is reported as untextured (checked below) and
    // "other.tim" never appears as missing.
    doc.floors[0].textureState = TEXTURE_STATE_UNTEXTURED;
    doc.floors[0].TexId = -1;
    doc.floors[0].keptName = KeepTextureName("other.tim");
    findings = OfKind(CheckLevel(), CHECK_TEXTURE_MISSING);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].textures, std::vector<std::string>{"gone.tim"});
    EXPECT_EQ(findings[0].floors, std::vector<int>{1});
    EXPECT_TRUE(findings[0].walls.empty());
    // The message gives the tile's grid coordinates, (1, 0), and its world position, x 600 z 0,
    // for the 600-unit step between the two tiles.
    EXPECT_EQ(findings[0].message,
              "Texture \"gone.tim\" is not in the texture library; 1 polygon uses it: tile (1, 0) at x 600 z 0");
    EXPECT_EQ(findings[1].textures, std::vector<std::string>{"lost.tim"});
    EXPECT_EQ(findings[1].walls, std::vector<int>{0});
    EXPECT_EQ(Number(findings[1], "polygons"), 1);
    EXPECT_EQ(OfKind(CheckLevel(), CHECK_UNTEXTURED).at(0).floors, std::vector<int>{0});
    // The export refuses the same textures, naming the same files, once its statistics
    // passed (floor 0 textured again).
    doc.floors[0].textureState = TEXTURE_STATE_TEXTURED;
    // With floor 0 textured again, no untextured polygon is left, so the only refusal left is the
    // missing textures.
    doc.floors[0].TexId = 0;
    ASSERT_GT(TextureCount, 0);
    // Cleared, so the last message can only come from this export.
    host.Clear();
    PsxExportFiles files;
    EXPECT_FALSE(BuildPsxExport(files));
    ASSERT_FALSE(host.messages.empty());
    // Both kept names appear in one refusal, joined by ", ", in the same order as the findings.
    EXPECT_NE(host.messages.back().text.find("gone.tim, lost.tim"), std::string::npos)
        << host.messages.back().text;
}

// Floors on tiles of their own, far enough apart that no corner is shared: 4
// exported vertices each.
void SeparateTiles(int count, int spacing) {
    ResetDocument();
    CleanTextures();
    // At 64000 / spacing tiles per row, every x stays between -32000 and 32000; i / perRow steps
    // the rows along z. At spacing 1400 that is 45 tiles per row.
    const int perRow = 64000 / spacing;
    for (int i = 0; i < count; i++)
        AddFloorTile({static_cast<int16_t>(-32000 + i % perRow * spacing), 0,
                      static_cast<int16_t>(-32000 + i / perRow * spacing), 0});
    for (int f = 0; f < doc.numFloors; f++)
        TexturePolygon(doc.floors[f], 0);
}

TEST(LevelCheckTest, ExportedVerticesPastTheLimit) {
    ScopedRecordingHost host;
    SeparateTiles(MAX_FLOORS, 1400);
    ASSERT_EQ(doc.numFloors, MAX_FLOORS);
    // One wall triangle: with a corner at a position no floor has, one vertex too many.
    doc.numWalls = 1;
    doc.numSideVertices = 3;
    MapPolygon& wall = ActiveWalls()[0];
    wall.vertexCount = 3;
    wall.vertexIndex[0] = 0, wall.vertexIndex[1] = 1, wall.vertexIndex[2] = 2;
    TexturePolygon(wall, 0);
    SideVertex* side = ActiveSideVertices();
    side[0] = doc.vertices[0];
    side[1] = doc.vertices[1];
    side[2] = {doc.vertices[1].x, -128, doc.vertices[1].z, 0};
    std::vector<LevelCheckFinding> findings = OfKind(CheckLevel(), CHECK_TOO_MANY_VERTICES);
    ASSERT_EQ(findings.size(), 1u);
    // Only the third corner adds a vertex, so the floors alone use exactly PSX_MAX_VERTICES.
    EXPECT_EQ(Number(findings[0], "used"), PSX_MAX_VERTICES + 1);
    EXPECT_EQ(Number(findings[0], "limit"), PSX_MAX_VERTICES);
    PsxExportFiles files;
    // The export refuses the same map the check reports.
    EXPECT_FALSE(BuildPsxExport(files));
    // Its third corner on a floor corner's position: merged, the map fits exactly.
    side[2] = doc.vertices[2];
    EXPECT_TRUE(OfKind(CheckLevel(), CHECK_TOO_MANY_VERTICES).empty());
    EXPECT_EQ(LevelCheckBudget().vertices, PSX_MAX_VERTICES);
    EXPECT_TRUE(BuildPsxExport(files));
}

// A flat square block of side x side tiles: sets of about a hundred floors each.
void DenseBlock(int side) {
    ResetDocument();
    CleanTextures();
    for (int i = 0; i < side * side; i++)
        AddFloorTile(
            {static_cast<int16_t>(i % side * TILESIZE), 0, static_cast<int16_t>(i / side * TILESIZE), 0});
    RegenerateWalls();
    for (int f = 0; f < doc.numFloors; f++)
        TexturePolygon(doc.floors[f], 0);
    for (int w = 0; w < doc.numWalls; w++)
        TexturePolygon(ActiveWalls()[w], 1);
}

TEST(LevelCheckTest, SetsPastTheAddressableStartNameTheFloorTheExportRefuses) {
    ScopedRecordingHost host;
    // 900 floors.
    DenseBlock(30);
    const std::vector<LevelCheckFinding> findings = OfKind(CheckLevel(), CHECK_SET_UNADDRESSABLE);
    ASSERT_EQ(findings.size(), 1u);
    const LevelCheckFinding& f = findings[0];
    const long long floor = Number(f, "floor");
    // The failing floor is both reported as a number and listed as the finding's floor.
    EXPECT_EQ(f.floors, std::vector<int>{static_cast<int>(floor)});
    EXPECT_GT(Number(f, "start"), PVS_MAX_START);
    EXPECT_EQ(Number(f, "limit"), PVS_MAX_START);
    // The total in the finding is the same count the budget reports.
    EXPECT_EQ(Number(f, "total"), LevelCheckBudget().setPlaces);
    EXPECT_TRUE(LevelCheckBudget().setsOver);

    PsxExportFiles files;
    EXPECT_FALSE(BuildPsxExport(files));
    ASSERT_FALSE(host.messages.empty());
    const std::string refusal = host.messages.back().text;
    // The export's refusal gives the same floor and list place the finding reports.
    EXPECT_NE(refusal.find("floor " + std::to_string(floor) + " would start at list place " +
                           std::to_string(Number(f, "start"))),
              std::string::npos)
        << refusal;

    // A smaller block fits.
    DenseBlock(20);
    EXPECT_TRUE(OfKind(CheckLevel(), CHECK_SET_UNADDRESSABLE).empty());
    EXPECT_FALSE(LevelCheckBudget().setsOver);
}

TEST(LevelCheckTest, SetsPastTheAddressableStartAreCountedCompactedAsTheExportWritesThem) {
    // Stacked floors all see each other. 300 whole runs would start past 65535 but fit
    // when each is kept to its cut; 400 do not fit even so.
    struct Case {
        int floors;
        long places; // as the export writes the list
        int failed;  // floor of the set-unaddressable error, or -1
        long start;
    } cases[] = {{150, 150 * 150, -1, 0}, {300, 300 * 190, -1, 0}, {400, 400 * 190, 345, 345 * 190}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floors);
        ScopedRecordingHost host;
        ResetDocument();
        CleanTextures();
        AddFloorTile({0, 0, 0, 0});
        TexturePolygon(doc.floors[0], 0);
        while (doc.numFloors < c.floors)
            doc.floors[doc.numFloors++] = doc.floors[0];
        const LevelBudget budget = LevelCheckBudget();
        EXPECT_EQ(budget.setPlaces, c.places);
        EXPECT_EQ(budget.setsOver, c.failed >= 0);
        const std::vector<LevelCheckFinding> findings = OfKind(CheckLevel(), CHECK_SET_UNADDRESSABLE);
        PsxExportFiles files;
        // The export must go through exactly when no floor is unaddressable.
        EXPECT_EQ(BuildPsxExport(files), c.failed < 0);
        if (c.failed < 0) {
            EXPECT_TRUE(findings.empty());
            // PvsTotal is set by the export, so it is only compared after a successful one.
            EXPECT_EQ(PvsTotal, c.places);
            continue;
        }
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(Number(findings[0], "floor"), c.failed);
        EXPECT_EQ(Number(findings[0], "start"), c.start);
        EXPECT_EQ(Number(findings[0], "total"), c.places);
    }
}

// The set of one floor, from the export's entries and the list that ends its file: the
// polygons it keeps, then those the cap cut (the list holds the whole sorted run).
FloorVisibleSet ExportedSet(const PsxExportFiles& files, int floor) {
    FloorVisibleSet set;
    // The list is the last 2 * PvsTotal bytes of the map file, two bytes per place. This reads the
    // export's globals, so it must run right after BuildPsxExport on the same document.
    const uint8_t* list = files.map.data() + files.map.size() - 2 * static_cast<size_t>(PvsTotal);
    const PvsEntry& e = PvsEntries[floor];
    // A floor's run ends where the next entry starts, and the last floor's run ends at PvsTotal.
    const int end = floor + 1 < PvsEntryCount ? PvsEntries[floor + 1].Start : PvsTotal;
    for (int i = e.Start; i < end; i++) {
        // Each place holds a polygon number, low byte first.
        const int number = list[2 * i] | list[2 * i + 1] << 8;
        // The entry's first Count places are kept and the rest of the run was cut.
        const bool kept = i - e.Start < e.Count;
        // Floors are numbered first; a number from numFloors up is a wall, offset by the floor
        // count.
        if (number < doc.numFloors)
            (kept ? set.keptFloors : set.cutFloors).push_back(number);
        else
            (kept ? set.keptWalls : set.cutWalls).push_back(number - doc.numFloors);
    }
    return set;
}

TEST(LevelCheckTest, FloorSetIsTheExportedSetWithTheCutPart) {
    ScopedRecordingHost host;
    // Terraces: rows rising towards +z give walls, and the middle sets pass the cap.
    ResetDocument();
    CleanTextures();
    // 18 by 18 tiles whose height cycles 0, -128, -256 from row to row along z. Every pair of rows
    // differs in height, so walls close each row's edge.
    for (int i = 0; i < 18 * 18; i++)
        AddFloorTile({static_cast<int16_t>(i % 18 * TILESIZE), static_cast<int16_t>(-128 * (i / 18 % 3)),
                      static_cast<int16_t>(i / 18 * TILESIZE), 0});
    RegenerateWalls();
    for (int f = 0; f < doc.numFloors; f++)
        TexturePolygon(doc.floors[f], 0);
    for (int w = 0; w < doc.numWalls; w++)
        TexturePolygon(ActiveWalls()[w], 1);

    PsxExportFiles files;
    ASSERT_TRUE(BuildPsxExport(files));
    bool sawCut = false;
    // The first tile, the end of the first row, the middle tile (171) and the last tile (323).
    for (int floor : {0, 17, 9 * 18 + 9, 18 * 18 - 1}) {
        SCOPED_TRACE(floor);
        const FloorVisibleSet expected = ExportedSet(files, floor);
        FloorVisibleSet set;
        // LevelCheckFloorSet works from the document and must reproduce what the export wrote.
        ASSERT_TRUE(LevelCheckFloorSet(floor, set));
        EXPECT_EQ(set.keptFloors, expected.keptFloors);
        EXPECT_EQ(set.keptWalls, expected.keptWalls);
        EXPECT_EQ(set.cutFloors, expected.cutFloors);
        EXPECT_EQ(set.cutWalls, expected.cutWalls);
        sawCut = sawCut || !set.cutFloors.empty() || !set.cutWalls.empty();
    }
    // At least one chosen floor must have a cut part, or the cut lists above would only be
    // compared empty.
    EXPECT_TRUE(sawCut);
    FloorVisibleSet none;
    // Floor numbers outside 0 to numFloors - 1 are refused.
    EXPECT_FALSE(LevelCheckFloorSet(doc.numFloors, none));
    EXPECT_FALSE(LevelCheckFloorSet(-1, none));

    // The cut sets are warnings, with the numbers the export's entries give.
    int cutFloors = 0;
    for (const LevelCheckFinding& f : OfKind(CheckLevel(), CHECK_SET_CUT)) {
        ++cutFloors;
        ASSERT_EQ(f.floors.size(), 1u);
        EXPECT_EQ(f.severity, CHECK_WARNING);
        const FloorVisibleSet exported = ExportedSet(files, f.floors[0]);
        EXPECT_EQ(Number(f, "cut"),
                  static_cast<long long>(exported.cutFloors.size() + exported.cutWalls.size()));
        // A cut set always keeps exactly PVS_MAX_VISIBLE polygons.
        EXPECT_EQ(Number(f, "kept"), PVS_MAX_VISIBLE);
    }
    int exportedCut = 0;
    for (int floor = 0; floor < doc.numFloors; floor++) {
        const FloorVisibleSet exported = ExportedSet(files, floor);
        exportedCut += !exported.cutFloors.empty() || !exported.cutWalls.empty();
    }
    // Exactly one warning for each exported floor whose run has a cut part.
    EXPECT_EQ(cutFloors, exportedCut);
    EXPECT_GT(cutFloors, 0);
}

// Warnings: each row shows one on one side of a step and not on the other.
struct WarningCase {
    const char* name;
    LevelCheckKind kind;
    bool found;
    // Builds the whole map, unlike TextureCase, which changes a fixed fixture.
    std::function<void()> build;
};

// One tile at the origin with an entity standing on it.
void OneTileMap() {
    // Adds no entity; the cases add their own with AddEntity.
    ResetDocument();
    CleanTextures();
    AddFloorTile({0, 0, 0, 0});
    RegenerateWalls();
    for (int f = 0; f < doc.numFloors; f++)
        TexturePolygon(doc.floors[f], 0);
    for (int w = 0; w < doc.numWalls; w++)
        TexturePolygon(ActiveWalls()[w], 0);
}

void AddEntity(float x, float z, bool light) {
    // Writes the next table entry without checking its size, so callers stop at MAX_ENTITIES.
    Entity& e = doc.entities[doc.numEntities];
    // Clears the entry first, so y and every field not set below start from the default Entity.
    e = Entity{};
    e.id = doc.numEntities;
    std::snprintf(e.name, sizeof e.name, "thing%d", doc.numEntities);
    e.x = x;
    e.z = z;
    e.lightEnabled = light ? 1 : 0;
    e.red = e.green = e.blue = 1.0f;
    e.intensity = 1.0f; // reaches 600
    doc.numEntities++;
}

// `count` floors all on the corners of floor 0: every set holds them all.
void StackedFloors(int count) {
    OneTileMap();
    // Each copy shares floor 0's corners, so every floor's set holds all count floors, and they
    // are duplicates of one another.
    for (int f = 1; f < count; f++)
        doc.floors[doc.numFloors++] = doc.floors[0];
}

const WarningCase WARNING_CASES[] = {
    {"set of 191 polygons", CHECK_SET_CUT, true, [] { StackedFloors(PVS_MAX_VISIBLE + 1); }},
    {"set of 190 polygons", CHECK_SET_CUT, false, [] { StackedFloors(PVS_MAX_VISIBLE); }},
    {"entity table full", CHECK_TABLE_FULL, true,
     [] {
         OneTileMap();
         // Fills the table to exactly MAX_ENTITIES; one short is not full.
         while (doc.numEntities < MAX_ENTITIES)
             AddEntity(300, 300, false);
     }},
    {"entity table one short of full", CHECK_TABLE_FULL, false,
     [] {
         OneTileMap();
         while (doc.numEntities < MAX_ENTITIES - 1)
             AddEntity(300, 300, false);
     }},
    {"entity one unit off the tile", CHECK_ENTITY_OFF_FLOORS, true,
     [] {
         OneTileMap();
         // The tile ends at x 600, so 601 is one unit off it, while 600 on the edge counts as on.
         AddEntity(601, 300, false);
     }},
    {"entity on the tile's edge", CHECK_ENTITY_OFF_FLOORS, false,
     [] {
         OneTileMap();
         AddEntity(600, 300, false);
     }},
    {"light one unit beyond its reach", CHECK_LIGHT_REACHES_NOTHING, true,
     [] {
         OneTileMap();
         AddEntity(600, 300, true);
         // Moved after AddEntity: the nearest corner, (600, 0), is now 601 away, one unit past the
         // reach.
         doc.entities[0].x = 600 + 601; // the nearest corners lie at x 600
         doc.entities[0].z = 0;
     }},
    {"light reaching a corner exactly", CHECK_LIGHT_REACHES_NOTHING, false,
     [] {
         OneTileMap();
         AddEntity(600, 300, true);
         // Exactly 600 from the corner at (600, 0) still counts as reaching it.
         doc.entities[0].x = 600 + 600;
         doc.entities[0].z = 0;
         AddEntity(300, 300, false); // and an entity on the tile: no other warning
     }},
    {"two tiles on the same corners", CHECK_DUPLICATE_TILE, true, [] { StackedFloors(2); }},
    {"two tiles side by side", CHECK_DUPLICATE_TILE, false,
     [] {
         OneTileMap();
         // A second tile beside the first at the same height shares only an edge, not all its
         // corners.
         AddFloorTile({600, 0, 0, 0});
         TexturePolygon(doc.floors[1], 0);
         RegenerateWalls();
     }},
};

TEST(LevelCheckTest, WarningsAppearOneStepPastTheRule) {
    ScopedRecordingHost host;
    for (const WarningCase& c : WARNING_CASES) {
        SCOPED_TRACE(c.name);
        c.build();
        const std::vector<LevelCheckFinding> findings = CheckLevel();
        // None of these cases may raise an error, on either side of its step.
        EXPECT_EQ(Errors(findings), 0) << Lines(findings);
        const std::vector<LevelCheckFinding> of = OfKind(findings, c.kind);
        if (!c.found) {
            EXPECT_TRUE(of.empty()) << Lines(findings);
            continue;
        }
        ASSERT_FALSE(of.empty()) << Lines(findings);
        EXPECT_EQ(of[0].severity, CHECK_WARNING);
        // A warning alone leaves the export going through.
        EXPECT_EQ(LevelCheckBudget().errors, 0);
    }
    StackedFloors(3);
    const std::vector<LevelCheckFinding> duplicates = OfKind(CheckLevel(), CHECK_DUPLICATE_TILE);
    ASSERT_EQ(duplicates.size(), 1u);
    // One finding gathers all three copies, in floor order.
    EXPECT_EQ(duplicates[0].floors, (std::vector<int>{0, 1, 2}));
    // At (9000, 9000) the lit entity is off every floor and reaches no corner, so both warnings
    // name entity 0.
    AddEntity(9000, 9000, true);
    for (LevelCheckKind kind : {CHECK_ENTITY_OFF_FLOORS, CHECK_LIGHT_REACHES_NOTHING}) {
        const std::vector<LevelCheckFinding> of = OfKind(CheckLevel(), kind);
        ASSERT_EQ(of.size(), 1u);
        EXPECT_EQ(of[0].entities, std::vector<int>{0});
    }
    // Entities on a cell's edge, on a floor far from its cell's others, on a floor
    // covering many cells, and positions no floor can hold.
    OneTileMap();
    // A tile with its corner at (1024, 2048).
    AddFloorTile({1024, 0, 2048, 0});
    const int wide = doc.numFloors;
    // AddFloorTile returns a non-negative value on success.
    ASSERT_TRUE(AddFloorTile({-20000, 0, -20000, 0}) >= 0);
    // Two corners of the tile at -20000 move to x 10000, so the floor stretches across x. (9999,
    // -19401) lies just inside its far z edge, (9999, -19399) just outside.
    doc.vertices[doc.floors[wide].vertexIndex[2]].x = 10000; // stretched over many cells
    doc.vertices[doc.floors[wide].vertexIndex[1]].x = 10000;
    for (int f = 0; f < doc.numFloors; f++)
        TexturePolygon(doc.floors[f], 0);
    // Drops the far entity, so the entities below are numbered from 0.
    doc.numEntities = 0;
    // The new tile's corner and opposite corner, the origin tile's corner, and two points on the
    // stretched floor.
    const float positions[][2] = {{1024, 2048}, {1624, 2648}, {0, 0}, {-19000, -19500}, {9999, -19401}};
    for (const auto& p : positions)
        AddEntity(p[0], p[1], false);
    EXPECT_TRUE(OfKind(CheckLevel(), CHECK_ENTITY_OFF_FLOORS).empty()) << Lines(CheckLevel());
    // Half a unit left of the tile at 1024, a NaN, a value far outside the 16-bit coordinate
    // range, and a point just past the stretched floor.
    const float nowhere[][2] = {{1023.5f, 2048}, {std::nanf(""), 0}, {1e30f, 0}, {9999, -19399}};
    for (const auto& p : nowhere)
        AddEntity(p[0], p[1], false);
    std::vector<int> off;
    for (const LevelCheckFinding& f : OfKind(CheckLevel(), CHECK_ENTITY_OFF_FLOORS))
        off.push_back(f.entities[0]);
    // The four entities added after the five on-floor ones, numbered 5 to 8, one finding each.
    EXPECT_EQ(off, (std::vector<int>{5, 6, 7, 8}));
}

TEST(LevelCheckTest, ErrorsComeBeforeWarnings) {
    ScopedRecordingHost host;
    StackedFloors(PVS_MAX_VISIBLE + 1);
    // One untextured floor among 191 stacked floors gives one error beside the cut-set and
    // duplicate warnings.
    doc.floors[5].textureState = TEXTURE_STATE_UNTEXTURED;
    const std::vector<LevelCheckFinding> findings = CheckLevel();
    ASSERT_GT(findings.size(), 2u);
    EXPECT_EQ(findings[0].kind, CHECK_UNTEXTURED);
    EXPECT_TRUE(std::is_partitioned(findings.begin(), findings.end(),
                                    [](const LevelCheckFinding& f) { return f.severity == CHECK_ERROR; }));
    EXPECT_EQ(LevelCheckBudget().errors, 1);
}

// Generated maps, some past the vertex or set limits, some with an untextured polygon
// or a texture missing: the check finds an error exactly when the export refuses, and
// its figures are the export's.
TEST(LevelCheckTest, NoErrorExactlyWhenTheExportGoesThrough) {
    // A fixed seed makes the maps repeat. Changing the order of rng() calls changes every map, and
    // the map that reaches a limit could disappear, failing the final check.
    std::mt19937 rng(19);
    int refused = 0, exported = 0;
    std::set<LevelCheckKind> limitsPassed;
    for (int trial = 0; trial < 24; trial++) {
        SCOPED_TRACE(trial);
        ScopedRecordingHost host;
        ResetDocument();
        // The document's own random source is seeded from rng, so it repeats with the same seed
        // too.
        SeedRandom(rng());
        CleanTextures();
        const int kind = trial % 3;
        if (kind == 0) { // dense terraced blocks around the set limit
            // Sides from 14 to 29, giving 196 to 841 floors; blocks of 20 and 30 lie either side
            // of the set limit.
            const int side = 14 + static_cast<int>(rng() % 16);
            for (int i = 0; i < side * side; i++)
                AddFloorTile({static_cast<int16_t>(i % side * TILESIZE),
                              static_cast<int16_t>(-128 * static_cast<int>(rng() % 3)),
                              static_cast<int16_t>(i / side * TILESIZE), 0});
        } else if (kind == 1) { // scattered tiles at many heights, with walls where they meet
            // 1600 to 1999 tiles on a 100 by 100 grid with eight heights, so the same cell and
            // height can be drawn twice.
            const int count = 1600 + static_cast<int>(rng() % 400);
            for (int i = 0; i < count; i++)
                AddFloorTile({static_cast<int16_t>(-32000 + static_cast<int>(rng() % 100) * TILESIZE),
                              static_cast<int16_t>(-64 * static_cast<int>(rng() % 8)),
                              static_cast<int16_t>(-32000 + static_cast<int>(rng() % 100) * TILESIZE), 0});
        } else { // small maps
            // 1 to 60 tiles on a 10 by 10 grid with four heights.
            const int count = 1 + static_cast<int>(rng() % 60);
            for (int i = 0; i < count; i++)
                AddFloorTile({static_cast<int16_t>(static_cast<int>(rng() % 10) * TILESIZE),
                              static_cast<int16_t>(-64 * static_cast<int>(rng() % 4)),
                              static_cast<int16_t>(static_cast<int>(rng() % 10) * TILESIZE), 0});
        }
        RegenerateWalls();
        for (int f = 0; f < doc.numFloors; f++)
            TexturePolygon(doc.floors[f], static_cast<int>(rng() % 2));
        for (int w = 0; w < doc.numWalls; w++)
            TexturePolygon(ActiveWalls()[w], static_cast<int>(rng() % 2));
        // One map in five gets an untextured floor.
        if (rng() % 5 == 0) doc.floors[rng() % doc.numFloors].textureState = TEXTURE_STATE_UNTEXTURED;
        // One map in five gets a wall using TexId 2, beyond the two filled slots.
        if (rng() % 5 == 0 && doc.numWalls > 0) ActiveWalls()[rng() % doc.numWalls].TexId = 2;

        const std::vector<LevelCheckFinding> findings = CheckLevel();
        for (const LevelCheckFinding& f : findings)
            if (f.severity == CHECK_ERROR) limitsPassed.insert(f.kind);
        const LevelBudget budget = LevelCheckBudget();
        PsxExportFiles files;
        const bool done = BuildPsxExport(files);
        // The check finds an error exactly when the export refuses.
        EXPECT_EQ(Errors(findings) == 0, done) << Lines(findings) << doc.numFloors << " floors";
        EXPECT_EQ(budget.errors, Errors(findings));
        if (done) {
            ++exported;
            // The export's vertex count and list size are only compared when it went through.
            EXPECT_EQ(budget.vertices, PsxVertexCount);
            EXPECT_EQ(budget.setPlaces, PvsTotal);
        } else {
            ++refused;
        }
    }
    // Both outcomes must occur more than four times, or the agreement above would be tested on one
    // side only.
    EXPECT_GT(refused, 4);
    EXPECT_GT(exported, 4);
    // The maps reach every limit the export refuses.
    for (LevelCheckKind kind :
         {CHECK_UNTEXTURED, CHECK_TEXTURE_MISSING, CHECK_TOO_MANY_VERTICES, CHECK_SET_UNADDRESSABLE})
        EXPECT_TRUE(limitsPassed.count(kind)) << LevelCheckKindName(kind);
}

TEST(LevelCheckTest, LineNamesSeverityAndKind) {
    ScopedRecordingHost host;
    TwoTileMap();
    doc.floors[0].textureState = TEXTURE_STATE_UNTEXTURED;
    const std::vector<LevelCheckFinding> findings = CheckLevel();
    ASSERT_EQ(findings.size(), 1u);
    // A line is the severity word, the kind name, a colon and the message.
    EXPECT_EQ(LevelCheckLine(findings[0]), "error untextured: 1 polygon has no texture: tile (0, 0) at x 0 z 0");
    // Every kind from 0 up to CHECK_KIND_COUNT has a name of its own rather than "unknown".
    for (int k = 0; k < CHECK_KIND_COUNT; k++)
        EXPECT_STRNE(LevelCheckKindName(static_cast<LevelCheckKind>(k)), "unknown") << k;
}

} // namespace
