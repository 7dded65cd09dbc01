// export_refusal_test.cpp — the status line's words for a refused export: untextured
// polygons counted by kind and shape, other errors by their headline, warnings left out;
// and on a real map, the words match what the export refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/walls.h"
#include "export/export_refusal.h"
#include "export/level_check.h"
#include "export/psx_export.h"
#include "tests/support/recording_host.h"

namespace {

// Floors 0-1 quads and 2 a triangle; walls 0-9 quads and 10 a triangle.
void ShapesFixture() {
    // All fields stay zero from value initialization except the corner counts, which are 3 for
    // floor 2 and wall 10 and 4 for the rest. The refusal words tell shapes apart by these counts.
    ResetDocument();
    for (int i = 0; i < 3; ++i) {
        doc.floors[i] = MapPolygon{};
        doc.floors[i].vertexCount = i == 2 ? 3 : 4;
    }
    doc.numFloors = 3;
    for (int i = 0; i < 11; ++i) {
        ActiveWalls()[i] = MapPolygon{};
        ActiveWalls()[i].vertexCount = i == 10 ? 3 : 4;
    }
    doc.numWalls = 11;
}

// The severity comes from the kind, so every finding built here carries the severity the checker
// gives that kind. The three trailing lists stay empty.
LevelCheckFinding Finding(LevelCheckKind kind, std::vector<int> floors, std::vector<int> walls,
                          std::string message = "") {
    return LevelCheckFinding{
        kind, LevelCheckKindSeverity(kind), std::move(message), std::move(floors), std::move(walls), {}, {},
        {}};
}

} // namespace

// Untextured findings are reworded as counts by kind and shape, taken from the fixture's corner
// counts. Other refusing errors keep their message without the polygon list after the colon.
// Several errors are joined with "; " in their order.
TEST(ExportRefusal, NamesTheCountAndKindOfEachError) {
    ShapesFixture();
    const LevelCheckFinding warning =
        Finding(CHECK_DUPLICATE_TILE, {0, 1}, {}, "2 floors lie on the same corners: 0, 1");
    const LevelCheckFinding missing =
        Finding(CHECK_TEXTURE_MISSING, {0}, {3},
                "Texture \"a.tim\" is not in the texture library; 2 polygons use it: "
                "floor 0, wall 3");
    struct Row {
        const char* name;
        std::vector<LevelCheckFinding> findings;
        const char* expected;
    } rows[] = {
        {"ten wall quads",
         {Finding(CHECK_UNTEXTURED, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
         "10 wall quads have no texture"},
        {"one floor quad", {Finding(CHECK_UNTEXTURED, {1}, {})}, "1 floor quad has no texture"},
        {"two kinds",
         {Finding(CHECK_UNTEXTURED, {2}, {0, 1})},
         "1 floor triangle and 2 wall quads have no texture"},
        {"every shape",
         {Finding(CHECK_UNTEXTURED, {0, 1, 2}, {4, 10})},
         "2 floor quads, 1 floor triangle, 1 wall quad and 1 wall triangle have no texture"},
        {"an error without polygons to count",
         {missing},
         "Texture \"a.tim\" is not in the texture library; 2 polygons use it"},
        {"two errors in their order",
         {Finding(CHECK_UNTEXTURED, {}, {10}), missing},
         "1 wall triangle has no texture; Texture \"a.tim\" is not in the texture library; 2 polygons use "
         "it"},
        {"warnings are not why", {warning}, ""},
        {"errors the export does not refuse are not why",
         {Finding(CHECK_IN_DISPLAY_AREA, {}, {}, "Texture \"a.tim\" lies in the display area")},
         ""},
        {"an error among warnings",
         {warning, Finding(CHECK_UNTEXTURED, {0}, {})},
         "1 floor quad has no texture"},
        {"indices past the tables fall back to the message",
         {Finding(CHECK_UNTEXTURED, {7}, {40}, "2 polygons have no texture: floor 7, wall 40")},
         "2 polygons have no texture: floor 7, wall 40"},
        {"nothing", {}, ""},
    };
    // For every row, a first error must be found exactly when the words are non-empty, and its
    // kind must be one the export refuses. Warnings and the display-area error therefore yield -1.
    for (const Row& row : rows) {
        EXPECT_EQ(ExportRefusalText(row.findings), row.expected) << row.name;
        const int first = FirstErrorFinding(row.findings);
        EXPECT_EQ(first < 0, std::string(row.expected).empty()) << row.name;
        if (first >= 0) {
            EXPECT_TRUE(RefusesExport(row.findings[first].kind)) << row.name;
        }
    }
}

// A small level with a raised tile: its walls are untextured, the export refuses it, and
// the words count exactly those walls.
TEST(ExportRefusal, OnARealMapTheWordsCountWhatTheExportRefuses) {
    // Three tiles in a row, with the middle one at height -256, give walls on its two shared
    // edges. The floors are then textured, so only the untextured walls can make the export
    // refuse.
    ScopedRecordingHost host;
    ResetDocument();
    ResetWallBanks();
    for (int i = 0; i < 3; ++i)
        AddFloorTile(MapVertex{static_cast<int16_t>(600 * i), static_cast<int16_t>(i == 1 ? -256 : 0), 0, 0});
    RegenerateWalls();
    ASSERT_GT(doc.numWalls, 0);
    for (int f = 0; f < doc.numFloors; ++f)
        doc.floors[f].textureState = TEXTURE_STATE_TEXTURED, doc.floors[f].TexId = 0;
    // The expected count is taken from the walls actually generated, so the check does not depend
    // on how many quads the generation makes.
    int quads = 0;
    for (int w = 0; w < doc.numWalls; ++w)
        quads += ActiveWalls()[w].vertexCount == 4;
    PsxExportFiles files;
    EXPECT_FALSE(BuildPsxExport(files));
    const std::string text = ExportRefusalText(CheckLevel());
    // An rfind at position 0 checks that the words begin with the count of wall quads.
    EXPECT_EQ(text.rfind(std::to_string(quads) + " wall quad", 0), 0u) << text;
    EXPECT_NE(text.find("no texture"), std::string::npos) << text;
}
