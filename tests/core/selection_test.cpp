// selection_test.cpp — selection helpers, the Edit menu's bulk selection commands,
// deleting selected floor polygons and New.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/selection.h"
#include "document/walls.h"
#include "tests/support/recording_host.h"

namespace {

using Entries = std::vector<std::pair<int, int>>;

// Reads the selection list as (kind, index) pairs in list order.
Entries Selected() {
    Entries out;
    for (int i = 0; i < doc.numSelected; ++i) out.push_back({doc.selection[i].kind, doc.selection[i].index});
    return out;
}

// Takes world coordinates directly, so the tests space tiles 600 apart; the fourth field is passed
// as 0.
void Tile(int x, int z, int y) {
    AddFloorTile({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0});
}

class SelectionTest : public ::testing::Test {
protected:
    // Each test starts from an emptied document.
    void SetUp() override { ResetDocument(); }

    // Four floor polygons and five walls with mixed texture states and shapes, as a
    // loaded map may hold them (floor 3 has three corners).
    void BuildMixedPolygons() {
        // Floor states are 1, 4, 2, 4: the cases count states 2 and 4 as untextured and leave
        // state 1 out.
        const int floorStates[4] = {1, 4, 2, 4};
        for (int i = 0; i < 4; ++i) {
            doc.floors[i].vertexCount = i == 3 ? 3 : 4;
            doc.floors[i].textureState = floorStates[i];
        }
        doc.numFloors = 4;
        // Walls have states 4, 1, 4, 2, 1 and corners 4, 3, 3, 4, 3. The triangles are therefore
        // walls 1, 2 and 4, the untextured walls are 0, 2 and 3, and the only untextured triangle
        // is wall 2.
        const int wallStates[5] = {4, 1, 4, 2, 1};
        const int wallCorners[5] = {4, 3, 3, 4, 3};
        for (int i = 0; i < 5; ++i) {
            ActiveWalls()[i].textureState = wallStates[i];
            ActiveWalls()[i].vertexCount = wallCorners[i];
        }
        doc.numWalls = 5;
        // Entries beyond the counts must never be selected.
        doc.floors[4].textureState = 4;
        // Wall 5 is a triangle and floor 4 is untextured, so a command that read past the counts
        // would pick them up.
        ActiveWalls()[5].vertexCount = 3;
    }
    ScopedRecordingHost host;
};

// Each command replaces a two-entry selection and lists floors first, then walls, each by rising
// index.
TEST_F(SelectionTest, BulkCommandsReplaceTheSelectionInCanonicalOrder) {
    struct Case {
        const char* name;
        void (*command)();
        Entries expected;
    };
    const Case cases[] = {
        {"all floors", SelectAllFloors, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {"all walls", SelectAllWalls, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {"all triangles: walls only, never the 3-corner floor", SelectAllTriangles, {{2, 1}, {2, 2}, {2, 4}}},
        {"all untextured, state 2 included", SelectAllUntextured, {{1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 2}, {2, 3}}},
        {"untextured floors", SelectUntexturedFloors, {{1, 1}, {1, 2}, {1, 3}}},
        {"untextured walls", SelectUntexturedWalls, {{2, 0}, {2, 2}, {2, 3}}},
        {"untextured triangles", SelectUntexturedTriangles, {{2, 2}}},
        {"unselect all", UnselectAll, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting and rebuilding for each case makes every command start from the same map and
        // selection.
        ResetDocument();
        BuildMixedPolygons();
        // A wall comes before a floor here, so keeping the old entries would show up as an
        // out-of-order list.
        doc.selection[0] = {2, 4};
        doc.selection[1] = {1, 0};
        doc.numSelected = 2;
        c.command();
        EXPECT_EQ(Selected(), c.expected);
    }
}

// Every floor and every wall is untextured. With the last wall as the last entry and the count at
// MAX_SELECTION, the list holds all of them.
TEST_F(SelectionTest, CommandsOnAFullMapFitTheList) {
    doc.numFloors = MAX_FLOORS;
    doc.numWalls = MAX_WALLS;
    for (int i = 0; i < MAX_FLOORS; ++i) doc.floors[i].textureState = 4;
    for (int i = 0; i < MAX_WALLS; ++i) ActiveWalls()[i].textureState = 4;
    SelectAllUntextured();
    EXPECT_EQ(doc.numSelected, MAX_SELECTION);
    EXPECT_EQ(Selected().back(), std::make_pair(2, MAX_WALLS - 1));
    UnselectAll();
    // Inverting an empty selection on the full map selects everything again, up to the same limit.
    InvertSelection();
    EXPECT_EQ(doc.numSelected, MAX_SELECTION);
}

TEST_F(SelectionTest, InvertSelection) {
    BuildMixedPolygons();
    // With nothing selected, inversion selects every floor, then every wall.
    InvertSelection();
    EXPECT_EQ(Selected(), (Entries{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}))
        << "empty selection inverts to everything, floors first";

    // Out-of-order entries, an unknown kind and indices outside the tables.
    doc.selection[0] = {2, 3};
    doc.selection[1] = {1, 2};
    // Kind 7 and the indices -5 and 999999 match no polygon, so inversion drops them. The valid
    // entries {2, 3}, {1, 2} and {2, 0} are the ones left out of the result.
    doc.selection[2] = {7, 0};
    doc.selection[3] = {1, -5};
    doc.selection[4] = {2, 999999};
    doc.selection[5] = {2, 0};
    doc.numSelected = 6;
    InvertSelection();
    EXPECT_EQ(Selected(), (Entries{{1, 0}, {1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 4}}));
    // Inverting again restores those three in floors-first index order.
    InvertSelection();
    EXPECT_EQ(Selected(), (Entries{{1, 2}, {2, 0}, {2, 3}})) << "twice: same set, canonical order";
}

TEST_F(SelectionTest, SelectionHelpers) {
    EXPECT_EQ(FindInSelection(1, 0), -1);
    // AddToSelection returns the entry's position in the list: 0, 1 and 2 as each is appended.
    EXPECT_EQ(AddToSelection(1, 4), 0);
    EXPECT_EQ(AddToSelection(2, 4), 1);
    EXPECT_EQ(AddToSelection(1, 9), 2);
    EXPECT_EQ(AddToSelection(2, 4), 1) << "already selected: its position, no second entry";
    EXPECT_EQ(doc.numSelected, 3);
    EXPECT_EQ(FindInSelection(2, 4), 1);
    EXPECT_EQ(FindInSelection(2, 9), -1) << "kind and index both count";
    // Removing position 0 shifts the later entries down and keeps their order.
    RemoveFromSelection(0);
    EXPECT_EQ(Selected(), (Entries{{2, 4}, {1, 9}}));
    // Positions 2 and -1 are out of range for a count of 2, so nothing changes.
    RemoveFromSelection(2);
    RemoveFromSelection(-1);
    EXPECT_EQ(doc.numSelected, 2);
    RemoveFromSelection(1);
    EXPECT_EQ(Selected(), (Entries{{2, 4}}));

    // Fills the list by its count; only the last slot needs a real entry for the lookup below.
    doc.numSelected = MAX_SELECTION;
    doc.selection[MAX_SELECTION - 1] = {1, 3};
    // A new entry on a full list is refused with -1, but an entry already there is still found at
    // its position.
    EXPECT_EQ(AddToSelection(1, 5), -1) << "full";
    EXPECT_EQ(AddToSelection(1, 3), MAX_SELECTION - 1);
    EXPECT_EQ(doc.numSelected, MAX_SELECTION);
}

TEST_F(SelectionTest, SelectPolygonsReplacesTheSelection) {
    struct Case {
        const char* name;
        std::vector<int> floors, walls;
        Entries expected;
    };
    // Floors 4 and -1, and walls 5 and 999999, fall outside the four floors and five walls, so
    // they are dropped. Repeated indices are added once, and the old {2, 3} selection is gone in
    // every case.
    const Case cases[] = {
        {"floors then walls, in the order given", {3, 0}, {4, 1}, {{1, 3}, {1, 0}, {2, 4}, {2, 1}}},
        {"each once", {2, 2}, {0, 0}, {{1, 2}, {2, 0}}},
        {"outside the tables: left out", {-1, 4, 1}, {5, 999999, 2}, {{1, 1}, {2, 2}}},
        {"nothing: an empty selection", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDocument();
        BuildMixedPolygons();
        doc.selection[0] = {2, 3};
        doc.numSelected = 1;
        SelectPolygons(c.floors, c.walls);
        EXPECT_EQ(Selected(), c.expected);
    }
    // Every floor and every wall of a full map fit.
    doc.numFloors = MAX_FLOORS;
    doc.numWalls = MAX_WALLS;
    std::vector<int> all(MAX_FLOORS);
    for (int i = 0; i < MAX_FLOORS; ++i) all[i] = i;
    SelectPolygons(all, all);
    EXPECT_EQ(doc.numSelected, MAX_SELECTION);
}

TEST_F(SelectionTest, DeleteSelectedFloorsKeepsOrderAndRegenerates) {
    // Heights 0, -256, 0, -256 make a step between every neighbouring pair: three steps and six
    // walls.
    Tile(0, 0, 0);      // 0
    Tile(600, 0, -256); // 1: deleted
    Tile(1200, 0, 0);   // 2
    Tile(1800, 0, -256);// 3
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, 6);
    // Texture every wall; those between tiles 2 and 3 stay where they were and keep it.
    for (int w = 0; w < doc.numWalls; ++w) {
        ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
        ActiveWalls()[w].TexId = 30 + w;
    }
    // The first corners of tiles 2 and 3 are kept to show that the floors after the deleted one
    // move down a row with their vertex indices unchanged.
    const uint16_t firstCornerOf2 = doc.floors[2].vertexIndex[0];
    const uint16_t firstCornerOf3 = doc.floors[3].vertexIndex[0];
    const int bank = doc.activeWallBank;
    // The selection holds a wall entry and floor 1; only the floor is deleted.
    doc.selection[0] = {2, 0};
    doc.selection[1] = {1, 1};
    doc.numSelected = 2;

    DeleteSelectedFloors();
    EXPECT_EQ(doc.numFloors, 3);
    EXPECT_EQ(doc.floors[1].vertexIndex[0], firstCornerOf2);
    EXPECT_EQ(doc.floors[2].vertexIndex[0], firstCornerOf3);
    // 16 is four tiles of four vertices each; the deleted tile's four vertices stay in the table.
    EXPECT_EQ(doc.numVertices, 16) << "vertex slots are not freed";
    EXPECT_EQ(doc.numSelected, 0);
    // Regeneration switches the active wall bank, so a changed bank shows the walls were rebuilt.
    EXPECT_NE(doc.activeWallBank, bank);
    ASSERT_EQ(doc.numWalls, 2) << "only the step between the former tiles 2 and 3 is left";
    // The two remaining walls keep the texture state set before deletion.
    for (int w = 0; w < doc.numWalls; ++w) EXPECT_EQ(ActiveWalls()[w].textureState, TEXTURE_STATE_TEXTURED);
}

// With no floor selected both tiles stay, yet the selection is cleared and the walls are rebuilt;
// the -128 step gives one wall.
TEST_F(SelectionTest, DeleteWithOnlyWallsSelectedDeletesNothingButRegenerates) {
    Tile(0, 0, 0);
    Tile(600, 0, -128);
    RegenerateWalls();
    const int bank = doc.activeWallBank;
    doc.selection[0] = {2, 0};
    doc.numSelected = 1;
    DeleteSelectedFloors();
    EXPECT_EQ(doc.numFloors, 2);
    EXPECT_EQ(doc.numSelected, 0);
    EXPECT_NE(doc.activeWallBank, bank);
    EXPECT_EQ(doc.numWalls, 1);
}

TEST_F(SelectionTest, DeletedTilesDoNotGiveBackVertexSlots) {
    // MAX_FLOORS / 2 tiles are laid in rows of 40, 600 apart, each adding four vertices.
    for (int t = 0; t < MAX_FLOORS / 2; ++t) Tile(600 * (t % 40), 600 * (t / 40), 0);
    SelectAllFloors();
    DeleteSelectedFloors();
    EXPECT_EQ(doc.numFloors, 0);
    // Adding the same tiles again after deleting all floors uses fresh slots and fills the vertex
    // table exactly: MAX_FLOORS / 2 tiles, twice, at four vertices each, equals MAX_VERTICES.
    for (int t = 0; t < MAX_FLOORS / 2; ++t) Tile(600 * (t % 40), 600 * (t / 40), 0);
    EXPECT_EQ(doc.numVertices, MAX_VERTICES);
    EXPECT_TRUE(host.messages.empty());
    // One more tile has no vertex room: it is refused with a single warning and the floor count
    // stays at MAX_FLOORS / 2.
    Tile(-600, 0, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Verts list dangerously close to overflowing!!");
    EXPECT_EQ(doc.numFloors, MAX_FLOORS / 2);
}

TEST_F(SelectionTest, NewMapEmptiesTheMapAndKeepsTheRest) {
    Tile(0, 0, 0);
    Tile(600, 0, -256);
    RegenerateWalls();
    for (int w = 0; w < doc.numWalls; ++w) ActiveWalls()[w].textureState = TEXTURE_STATE_TEXTURED;
    doc.numEntities = 2;
    doc.workPlane.y = -192;
    doc.zoom = 3.5;
    doc.vertexColours[0] = {0.25f, 0.25f, 0.25f};
    doc.numSelected = 1;
    const int bank = doc.activeWallBank;

    // New clears vertices, floors, selection, walls and side vertices, but leaves the entities,
    // work plane, zoom, wall bank and vertex colours as they were.
    NewMap();
    EXPECT_EQ(doc.numVertices, 0);
    EXPECT_EQ(doc.numFloors, 0);
    EXPECT_EQ(doc.numSelected, 0);
    EXPECT_EQ(doc.numWalls, 0);
    EXPECT_EQ(doc.numSideVertices, 0);
    EXPECT_EQ(doc.numEntities, 2);
    EXPECT_EQ(doc.workPlane.y, -192);
    EXPECT_EQ(doc.zoom, 3.5);
    EXPECT_EQ(doc.activeWallBank, bank);
    EXPECT_EQ(doc.vertexColours[0].r, 0.25f) << "lighting is not recomputed";

    // The same tiles again: nothing is inherited from before New.
    Tile(0, 0, 0);
    Tile(600, 0, -256);
    // The rebuilt walls start untextured, even though the walls before New were textured.
    RegenerateWalls();
    ASSERT_EQ(doc.numWalls, 2);
    for (int w = 0; w < doc.numWalls; ++w) EXPECT_EQ(ActiveWalls()[w].textureState, TEXTURE_STATE_UNTEXTURED);
}

}  // namespace
