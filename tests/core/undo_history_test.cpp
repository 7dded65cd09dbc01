// undo_history_test.cpp — undo and redo of every editing command: the saved map bytes
// before and after each step come back exactly, over single commands, a long random
// run, a bounded memory and a texture library that changed in between.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "document/edge_flags.h"
#include "document/entities.h"
#include "document/height_commands.h"
#include "document/library_names.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/map_file.h"
#include "document/selection.h"
#include "document/texture_assign.h"
#include "document/texture_coords.h"
#include "document/texture_names.h"
#include "document/texture_span.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {


void MakeTextures(const TempDir& dir, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        WriteBytes(dir.File(name), TinyTim());
}

void UseLibrary(const TempDir& dir) {
    SetTextureDirectory(dir.Path().c_str());
    TextureCount = 0;
    ScanTextureDirectory(TextureDirectory);
}



// The lighting of the floor corners and the current walls' corners.
std::vector<float> Lighting() {
    std::vector<float> out;
    for (int i = 0; i < doc.numVertices; ++i)
        out.insert(out.end(), {doc.vertexColours[i].r, doc.vertexColours[i].g, doc.vertexColours[i].b});
    for (int i = 0; i < doc.numSideVertices; ++i)
        out.insert(out.end(),
                   {doc.sideVertexColours[i].r, doc.sideVertexColours[i].g, doc.sideVertexColours[i].b});
    return out;
}

// Everything a step must bring back.
struct State {
    std::vector<uint8_t> map = MapBytes();
    std::vector<SelectionEntry> selection = CurrentSelectionEntries();
    std::vector<float> lighting = Lighting();
};

void ExpectState(const State& expected, const char* what) {
    State now;
    EXPECT_TRUE(now.map == expected.map) << what << ": map bytes differ";
    EXPECT_TRUE(SameSelection(now.selection, expected.selection)) << what << ": selection differs";
    EXPECT_TRUE(now.lighting == expected.lighting) << what << ": lighting differs";
}

Entity Light(const char* name, float x, float z, float red) {
    Entity e{};
    SetEntityName(e, name);
    e.x = x, e.y = -300, e.z = z;
    e.lightEnabled = 1;
    e.red = red, e.green = 0.5f, e.blue = 0.25f;
    e.intensity = 2.0f;
    return e;
}

void AddLight(const Entity& light) {
    Entity e = light;
    e.id = doc.numEntities;
    StoreEntityRecord(e, true);
}

// The top view's drag over the cells x0..x1 x z0..z1: "Add Tiles" at the editing height.
bool DragTiles(int x0, int z0, int x1, int z1) {
    return EditAddTiles({x0 * TILESIZE, (z1 + 1) * TILESIZE, (x1 + 1) * TILESIZE, z0 * TILESIZE});
}

// A step that spans a dialog (placing or editing an entity), as the editor brackets it.
bool DialogStep(const char* name, const std::function<void()>& change) {
    BeginEdit(name);
    change();
    return EndEdit();
}

void SelectFloors(std::initializer_list<int> floors) {
    doc.numSelected = 0;
    for (int f : floors)
        AddToSelection(SELECT_FLOOR, f);
}

// Three textures, a terraced block of tiles with walls, all textured, and two lights.
void BuildFixtureMap() {
    ResetDocument();
    SeedRandom(7);
    DragTiles(0, 0, 3, 2);
    doc.workPlane.y = -128;
    DragTiles(1, 1, 2, 1);
    doc.workPlane.y = -256;
    DragTiles(4, 0, 4, 0);
    SelectAllFloors();
    AssignTexture(0, false);
    SelectAllWalls();
    AssignTexture(1, true);
    AddLight(Light("lamp", 900, 900, 1.0f));
    AddLight(Light("torch", 2400, 300, 0.75f));
    RefreshEdgeFlags();
    UnselectAll();
    doc.workPlane.y = 0;
}

class UndoHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        history.SetMemoryBound(UNDO_MEMORY_BOUND);
        MakeTextures(textures, {"a.tim", "b.tim", "c.tim"});
        UseLibrary(textures);
        // The map File > Open replaces the fixture with: another block, other textures.
        ResetDocument();
        SeedRandom(3);
        DragTiles(-3, -3, -1, -1);
        SelectAllFloors();
        AssignTexture(2, false);
        AddLight(Light("far", -900, -900, 0.5f));
        UnselectAll();
        ASSERT_TRUE(SaveMap(otherMap.c_str()));
        BuildFixtureMap();
        history.Reset();
    }

    // Rebuilds the library from `other`, whose names sort differently, and finds the
    // polygons' textures again by name, as changing the texture folder does.
    static void RebuildLibraryElsewhere(TempDir& other) {
        MakeTextures(other, {"0first.tim", "c.tim", "b.tim", "a.tim"});
        TextureNameTable before;
        TakeTextureNames(&before);
        UseLibrary(other);
        RetargetTextureIds(before);
    }

    void TearDown() override {
        history.SetMemoryBound(UNDO_MEMORY_BOUND);
        history.Reset();
    }

    // Runs `edit`, which must record one step named `name`, and checks undo and redo
    // against the states around it.
    void CheckStep(const char* name, const std::function<bool()>& edit) {
        const State before;
        ASSERT_TRUE(edit()) << name << " recorded no step";
        const State after;
        EXPECT_FALSE(before.map == after.map) << name << " changed no map byte";
        EXPECT_STREQ(history.UndoName(), name);
        ASSERT_TRUE(history.Undo());
        ExpectState(before, "undo");
        EXPECT_STREQ(history.RedoName(), name);
        ASSERT_TRUE(history.Redo());
        ExpectState(after, "redo");
    }

    ScopedRecordingHost host;
    TempDir textures;
    TempDir files;
    std::string otherMap = files.File("other.map");
    // The editor's history, which the edits record into.
    UndoHistory& history = undoHistory;
};

struct CommandCase {
    const char* name;
    const char* step;              // the name of the step the edit records
    std::function<void()> prepare; // selection and editing height, not part of the step
    std::function<bool()> run;     // the edit; true when it recorded its step
};

TEST_F(UndoHistoryTest, EveryCommandUndoesToTheBytesBeforeAndRedoesToTheBytesAfter) {
    const CommandCase cases[] = {
        {"Add Tiles", "Add Tiles", [] { doc.workPlane.y = -64; }, [] { return DragTiles(6, 0, 8, 1); }},
        {"Add Tiles over existing ones", "Add Tiles", [] { doc.workPlane.y = -192; },
         [] { return DragTiles(0, 0, 2, 1); }},
        {"Add Tiles up to a full vertex table", "Add Tiles", [] { doc.numVertices = MAX_VERTICES - 8; },
         [] { return DragTiles(6, 0, 9, 0); }},
        {"Place Entity", "Place Entity", [] {},
         [] { return DialogStep("Place Entity", [] { AddLight(Light("new", 1500, 600, 0.25f)); }); }},
        {"Up with the active edge", "Move Edge Up", [] { SelectFloors({4}); },
         [] { return EditMoveEdge(HEIGHT_STEP, 1); }},
        {"Dn with the active edge", "Move Edge Down", [] { SelectFloors({0}); },
         [] { return EditMoveEdge(-HEIGHT_STEP, 6); }},
        {"Assign To Selected", "Assign Height",
         [] {
             SelectFloors({0, 1, 5, 13}), doc.workPlane.y = -320;
         },
         [] { return EditAssignHeight(); }},
        {"Rotate Texture", "Rotate Texture",
         [] {
             SelectFloors({2, 3}), AddToSelection(SELECT_WALL, 1);
         },
         [] { return EditOrientTexture(TEXTURE_ROTATE); }},
        {"Flip Texture V", "Flip Texture V", [] { SelectAllWalls(); },
         [] { return EditOrientTexture(TEXTURE_FLIP_V); }},
        {"Flip Texture H", "Flip Texture H", [] { SelectFloors({7}); },
         [] { return EditOrientTexture(TEXTURE_FLIP_H); }},
        {"Edit Entity", "Edit Entity", [] {},
         [] {
             return DialogStep("Edit Entity", [] {
                 Entity e = doc.entities[1];
                 e.intensity = 4.0f, e.x = 300;
                 StoreEntityRecord(e, false);
             });
         }},
        {"Copy Entity", "Copy Entity", [] {}, [] { return EditCopyEntity(0); }},
        {"Delete Entity", "Delete Entity", [] {}, [] { return EditDeleteEntity(0); }},
        {"Assign Texture", "Assign Texture",
         [] {
             SelectFloors({1, 2, 3}), AddToSelection(SELECT_WALL, 0);
         },
         [] { return EditAssignTexture(2, false); }},
        {"Span Texture", "Span Texture", [] { SelectAllFloors(); },
         [] { return EditAssignTexture(1, true); }},
        {"Span Texture every 2 x 2 tiles", "Span Texture", [] { SelectAllFloors(); },
         [] {
             SpanOptions options;
             options.repeatTiles = 2, options.repeatTilesZ = 2, options.worldGrid = true;
             return EditSpanTexture(2, options);
         }},
        {"Span Texture along the walls", "Span Texture", [] { SelectAllWalls(); },
         [] { return EditSpanTexture(0, SpanOptions{}); }},
        {"Fit to Wall Stack", "Fit to Wall Stack", [] { SelectAllWalls(); },
         [] { return EditFitToWallStack(2, true); }},
        {"Texture Placement", "Texture Placement", [] { SelectFloors({1, 2}); },
         [] { return EditTexturePlacement(TexturePlacement{1, 0, 0, 1, 0, 0}); }},
        {"Delete Polygons", "Delete Polygons",
         [] {
             SelectFloors({3, 4, 12});
         },
         [] { return EditDeletePolygons(); }},
        {"New", "New", [] { SelectFloors({1}); }, [] { return EditNew(); }},
        {"Open", "Open", [] { doc.TopX = 1234, doc.zoom = 3, doc.RenderMode = RENDER_SOLID; },
         [this] {
             bool loaded = false;
             const bool changed = EditOpen(otherMap.c_str(), nullptr, nullptr, &loaded);
             EXPECT_TRUE(loaded);
             return changed;
         }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildFixtureMap();
        c.prepare();
        history.Reset();
        CheckStep(c.step, c.run);
    }
}

// Commands that change nothing the map shows leave no step behind.
TEST_F(UndoHistoryTest, CommandsThatChangeNothingRecordNoStep) {
    const std::string refused = files.File("refused.map");
    ASSERT_TRUE(WriteBytes(refused, {1, 2, 3}));
    const CommandCase cases[] = {
        {"Assign To Selected with no floor selected", "Assign Height", [] { UnselectAll(); },
         [] { return EditAssignHeight(); }},
        {"Delete Polygons with only walls selected", "Delete Polygons", [] { SelectAllWalls(); },
         [] { return EditDeletePolygons(); }},
        {"Rotate Texture with nothing selected", "Rotate Texture", [] { UnselectAll(); },
         [] { return EditOrientTexture(TEXTURE_ROTATE); }},
        {"Up without an active edge", "Move Edge Up",
         [] {
             SelectFloors({1, 2});
         },
         [] { return EditMoveEdge(HEIGHT_STEP, 0); }},
        {"Edit Entity storing it unchanged", "Edit Entity", [] {},
         [] { return DialogStep("Edit Entity", [] { StoreEntityRecord(doc.entities[0], false); }); }},
        {"Open of a refused file", "Open", [] {},
         [&] {
             bool loaded = true;
             const bool changed = EditOpen(refused.c_str(), nullptr, nullptr, &loaded);
             EXPECT_FALSE(loaded);
             return changed;
         }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        history.Reset();
        c.prepare();
        const std::vector<uint8_t> before = MapBytes();
        EXPECT_FALSE(c.run());
        EXPECT_FALSE(history.CanUndo());
        EXPECT_TRUE(history.IsClean());
        EXPECT_TRUE(MapBytes() == before);
    }
}

TEST_F(UndoHistoryTest, UndoAndRedoKeepTheEditingHeightAndTheViewAndRestoreTheSelection) {
    SelectFloors({4});
    const std::vector<SelectionEntry> selectedBefore = CurrentSelectionEntries();
    history.Begin("Up");
    EditMoveEdge(HEIGHT_STEP, 1);
    doc.numSelected = 0;
    ASSERT_TRUE(history.End());
    // Not steps of their own: a new selection, a camera move, another height.
    SelectAllWalls();
    doc.workPlane.y = 512;
    doc.TopX = -77, doc.zoom = 2.5, doc.previewX = 40, doc.RenderMode = RENDER_WIREFRAME, doc.moveSpeed = 4;
    const ViewState view = ViewState::Take();

    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(ViewState::Take() == view);
    EXPECT_TRUE(SameSelection(CurrentSelectionEntries(), selectedBefore));
    ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(ViewState::Take() == view);
    EXPECT_EQ(doc.numSelected, 0);
}

// Selection changes, edge flags refreshed by the top view and walls generated again
// between steps are not steps, and must not spoil the ones around them.
TEST_F(UndoHistoryTest, ChangesBetweenStepsDoNotSpoilUndo) {
    const State start;
    ASSERT_TRUE(DragTiles(6, 0, 7, 0));
    const State afterFirst;
    RefreshEdgeFlags();
    SelectAllFloors();
    RegenerateWalls();
    ASSERT_TRUE(EditAssignTexture(2, false));
    const State afterSecond;
    SelectAllWalls();
    RefreshEdgeFlags();

    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    ExpectState(start, "both undone");
    ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(MapBytes() == afterFirst.map);
    ASSERT_TRUE(history.Redo());
    ExpectState(afterSecond, "both redone");
}

// A long run of random commands with selection changes between them, undone to the
// start and redone to the end, checked at every step on the way.
TEST_F(UndoHistoryTest, LongRandomRunUndoesToTheFirstMapAndRedoesToTheLast) {
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto selectSome = [&] {
        doc.numSelected = 0;
        for (int i = pick(6); i >= 0 && doc.numFloors > 0; --i)
            AddToSelection(SELECT_FLOOR, pick(doc.numFloors));
        if (pick(2) && doc.numWalls > 0) AddToSelection(SELECT_WALL, pick(doc.numWalls));
    };
    const std::vector<std::pair<const char*, std::function<bool()>>> commands = {
        {"Add Tiles",
         [&] {
             doc.workPlane.y = static_cast<int16_t>(HEIGHT_STEP * (pick(9) - 4));
             int x = pick(12) - 4, z = pick(12) - 4;
             int x1 = x + pick(3);
             return DragTiles(x, z, x1, z + pick(3));
         }},
        {"Up/Dn",
         [&] {
             SelectFloors({doc.numFloors > 0 ? pick(doc.numFloors) : 0});
             const int step = pick(2) ? HEIGHT_STEP : -HEIGHT_STEP;
             return EditMoveEdge(step, pick(4));
         }},
        {"Assign To Selected", [&] { return EditAssignHeight(); }},
        {"Orient", [&] { return EditOrientTexture(static_cast<TextureOrientation>(pick(3))); }},
        {"Assign Texture",
         [&] {
             const int texture = pick(3);
             return EditAssignTexture(texture, pick(2) == 1);
         }},
        {"Place Entity",
         [&] {
             const float x = pick(4000) - 1000.0f;
             const float z = pick(4000) - 1000.0f;
             return DialogStep("Place Entity", [&] { AddLight(Light("rnd", x, z, 0.5f)); });
         }},
        {"Edit Entity",
         [&] {
             return DialogStep("Edit Entity", [&] {
                 if (doc.numEntities == 0) return;
                 Entity e = doc.entities[pick(doc.numEntities)];
                 e.intensity = 0.5f + pick(4);
                 StoreEntityRecord(e, false);
             });
         }},
        {"Copy Entity", [&] { return doc.numEntities > 0 && EditCopyEntity(pick(doc.numEntities)); }},
        {"Delete Entity", [&] { return doc.numEntities > 0 && EditDeleteEntity(pick(doc.numEntities)); }},
        {"Delete Polygons", [&] { return EditDeletePolygons(); }},
        {"New", [&] { return EditNew(); }},
        {"Open",
         [&] {
             bool loaded = false;
             return EditOpen(otherMap.c_str(), nullptr, nullptr, &loaded);
         }},
    };
    // Weights: mostly drawing and texturing, now and then a New or an Open.
    const int weights[] = {8, 5, 3, 3, 4, 2, 2, 1, 1, 2, 1, 1};

    std::vector<State> states(1);
    for (int i = 0; i < 300; ++i) {
        if (pick(3) == 0) selectSome();
        if (pick(5) == 0) RefreshEdgeFlags();
        int w = pick(33), c = 0;
        while (w >= weights[c])
            w -= weights[c++];
        if (commands[c].second()) states.emplace_back();
    }
    ASSERT_EQ(history.Position() + 1, static_cast<int>(states.size()));
    ASSERT_GT(states.size(), 150u);

    for (int p = history.Position(); p > 0; --p) {
        ASSERT_TRUE(history.Undo());
        ASSERT_TRUE(MapBytes() == states[p - 1].map) << "after undoing to " << p - 1;
    }
    EXPECT_TRUE(Lighting() == states.front().lighting);
    EXPECT_FALSE(history.Undo());
    for (size_t p = 1; p < states.size(); ++p) {
        ASSERT_TRUE(history.Redo());
        ASSERT_TRUE(MapBytes() == states[p].map) << "after redoing to " << p;
    }
    ExpectState(states.back(), "redone to the end");
    EXPECT_FALSE(history.Redo());
}

TEST_F(UndoHistoryTest, TheMemoryBoundDropsTheOldestSteps) {
    std::vector<std::vector<uint8_t>> states = {MapBytes()};
    std::vector<size_t> sizes;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(DragTiles(6 + i, 0, 6 + i, 2));
        sizes.push_back(history.Step(history.StepCount() - 1).MemorySize());
        states.push_back(MapBytes());
    }
    ASSERT_EQ(history.StepCount(), 12);
    const size_t bound = sizes[9] + sizes[10] + sizes[11];
    history.SetMemoryBound(bound);
    EXPECT_EQ(history.StepCount(), 3);
    EXPECT_LE(history.MemoryUsed(), bound);

    ASSERT_TRUE(DragTiles(20, 0, 20, 2));
    states.push_back(MapBytes());
    EXPECT_LE(history.MemoryUsed(), bound);
    const int kept = history.StepCount();
    EXPECT_GE(kept, 2);
    EXPECT_LE(kept, 3);

    for (int i = 0; i < kept; ++i)
        ASSERT_TRUE(history.Undo());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(MapBytes() == states[states.size() - 1 - kept]);
    for (int i = 0; i < kept; ++i)
        ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(MapBytes() == states.back());
}

TEST_F(UndoHistoryTest, TheCleanPointFollowsUndoAndRedoAndIsLostWhenDropped) {
    EXPECT_TRUE(history.IsClean());
    DragTiles(6, 0, 6, 0);
    EXPECT_FALSE(history.IsClean());
    history.SetClean(); // saved
    EditNew();
    EXPECT_FALSE(history.IsClean());
    history.Undo();
    EXPECT_TRUE(history.IsClean());
    history.Undo();
    EXPECT_FALSE(history.IsClean());
    // A new step where the redo steps were: the saved state cannot come back.
    DragTiles(7, 0, 7, 0);
    EXPECT_FALSE(history.CanRedo());
    history.Undo();
    EXPECT_FALSE(history.IsClean());

    // A saved state whose step was dropped is never reached again.
    history.Reset();
    history.SetClean();
    DragTiles(8, 0, 8, 0);
    EditNew();
    history.SetMemoryBound(history.Step(1).MemorySize());
    ASSERT_EQ(history.StepCount(), 1);
    history.Undo();
    EXPECT_FALSE(history.IsClean());
}

TEST_F(UndoHistoryTest, NestedBracketsMakeOneStepAndUndoWaitsForTheEnd) {
    history.Begin("Add Tiles");
    history.Begin("inner");
    DragTiles(6, 0, 6, 0);
    EXPECT_FALSE(history.End());
    EXPECT_FALSE(history.Undo());
    DragTiles(7, 0, 7, 0);
    EXPECT_TRUE(history.End());
    EXPECT_EQ(history.StepCount(), 1);
    EXPECT_STREQ(history.UndoName(), "Add Tiles");
    EXPECT_FALSE(history.End());
}

// The names the polygons' textures have in the saved map.
std::vector<std::string> PolygonTextureNames() {
    std::vector<std::string> names;
    auto add = [&](const MapPolygon& p) {
        names.push_back(p.TexId >= 0 && p.TexId < TextureCount ? Textures[p.TexId].FileName : "");
    };
    for (int i = 0; i < doc.numFloors; ++i)
        add(doc.floors[i]);
    for (int i = 0; i < doc.numWalls; ++i)
        add(ActiveWalls()[i]);
    return names;
}

// Open rebuilds the library from another folder: same names in other slots, one
// name gone. Undoing Open gives the earlier map its textures back by name.
TEST_F(UndoHistoryTest, UndoingOpenFindsTexturesAgainByNameInTheNewLibrary) {
    TempDir other;
    MakeTextures(other, {"0first.tim", "c.tim", "a.tim"}); // slots: 0first, a, c; no b
    SelectFloors({0, 1});
    AssignTexture(1, false); // b.tim on two floors
    UnselectAll();
    history.Reset();
    const std::vector<std::string> namesBefore = PolygonTextureNames();

    SetTextureDirectory(other.Path().c_str());
    bool loaded = false;
    ASSERT_TRUE(EditOpen(otherMap.c_str(), nullptr, nullptr, &loaded));
    ASSERT_TRUE(loaded);
    const std::vector<uint8_t> opened = MapBytes();

    ASSERT_TRUE(history.Undo());
    const std::vector<std::string> namesAfter = PolygonTextureNames();
    ASSERT_EQ(namesAfter.size(), namesBefore.size());
    for (size_t i = 0; i < namesBefore.size(); ++i) {
        EXPECT_EQ(namesAfter[i], namesBefore[i] == "b.tim" ? "" : namesBefore[i]) << "polygon " << i;
    }
    ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(MapBytes() == opened);
}

// A map whose texture lies only beside it (found in the map's folder when opened):
// undoing the Open of another map finds that texture there again, as opening it did.
TEST_F(UndoHistoryTest, UndoingOpenFindsTexturesInTheEarlierMapsFolderAgain) {
    TempDir levelA;
    MakeTextures(levelA, {"local.tim"});
    ResetDocument();
    DragTiles(0, 0, 1, 0);
    SelectAllFloors();
    AssignTexture(0, false);
    UnselectAll();
    std::snprintf(Textures[0].FileName, TEXTURE_NAME_SIZE, "local.tim"); // saved under that name
    ASSERT_TRUE(SaveMap(levelA.File("a.map").c_str()));
    UseLibrary(textures);
    history.Reset();

    for (const std::string& map : {levelA.File("a.map"), otherMap}) {
        history.Begin("Open");
        ASSERT_TRUE(LoadMap(map.c_str()));
        ASSERT_TRUE(history.End());
    }
    ASSERT_TRUE(FindMissingTextures().empty());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(doc.numFloors, 2);
    EXPECT_TRUE(FindMissingTextures().empty()) << MissingTextureNames(FindMissingTextures());
    for (int f = 0; f < doc.numFloors; ++f) {
        ASSERT_GE(doc.floors[f].TexId, 0);
        ASSERT_LT(doc.floors[f].TexId, TextureCount);
        EXPECT_STREQ(Textures[doc.floors[f].TexId].FileName, "local.tim");
    }
}

// Only what the map file holds makes a step: a command that changed nothing but the
// name a textured polygon keeps aside (its slot's name is what is saved) records none.
TEST_F(UndoHistoryTest, ACommandLeavingTheMapsBytesAsTheyWereRecordsNothing) {
    history.Begin("Add Tiles");
    DragTiles(9, 0, 9, 0);
    ASSERT_TRUE(history.End());
    const std::vector<uint8_t> before = MapBytes();
    history.Begin("Add Tiles");
    ASSERT_GE(doc.floors[0].TexId, 0);
    doc.floors[0].keptName = KeepTextureName("aside.tim");
    RegenerateWalls();
    EXPECT_FALSE(history.End());
    EXPECT_TRUE(MapBytes() == before);
    EXPECT_EQ(history.StepCount(), 1);
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(history.CanRedo()) << "the redo is kept";
    ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(MapBytes() == before);
}

// Whether a command changed the map's bytes is judged against the map as the command
// found it, not as the newest step left it: here a corner moved outside any step is put
// back by a command that also changes a name kept aside. The file's bytes differ from
// those the command began with, so it is a step, though they equal the newest step's.
TEST_F(UndoHistoryTest, ACommandIsJudgedAgainstTheMapAsItFoundIt) {
    history.Begin("Add Tiles");
    DragTiles(9, 0, 9, 0);
    ASSERT_TRUE(history.End());
    const std::vector<uint8_t> afterStep = MapBytes();
    ASSERT_GE(doc.floors[0].TexId, 0);

    const int16_t height = doc.vertices[0].y;
    doc.vertices[0].y = static_cast<int16_t>(height - 64); // outside any step
    history.Begin("Put Back");
    doc.vertices[0].y = height;
    doc.floors[0].keptName = KeepTextureName("aside.tim"); // not in the file: the slot names it
    EXPECT_TRUE(MapBytes() == afterStep);
    EXPECT_TRUE(history.End()) << "the bytes the command began with had the corner moved";
    EXPECT_EQ(history.StepCount(), 2);
    EXPECT_STREQ(history.UndoName(), "Put Back");
}

// A save is the save of the same state reached directly: a polygon whose TexId lies
// past the library's filled slots (one that still holds a name of a larger library
// before, as undoing across a library change can leave) is saved as in an editor
// that never had the larger library.
TEST_F(UndoHistoryTest, ASaveNamesOnlyTheLibrarysFilledSlots) {
    doc.floors[0].textureState = TEXTURE_STATE_UNTEXTURED;
    doc.floors[0].TexId = 2; // c.tim in the library of three
    TempDir smaller;
    MakeTextures(smaller, {"a.tim"});
    UseLibrary(smaller); // slot 2 keeps its old name past the count
    ASSERT_STREQ(Textures[2].FileName, "c.tim");
    const std::vector<uint8_t> saved = MapBytes();
    std::memset(Textures, 0, sizeof Textures); // the library never held more than a.tim
    UseLibrary(smaller);
    EXPECT_TRUE(MapBytes() == saved);
}

// Each texture folder change brings a name table of the library into the history;
// the memory the steps hold counts it.
TEST_F(UndoHistoryTest, TheMemoryCountIncludesTheLibrarysNameTables) {
    const int changes = 20;
    for (int i = 0; i < changes; ++i) {
        std::snprintf(Textures[0].FileName, TEXTURE_NAME_SIZE, "folder%d.tim", i); // another library
        history.Begin("Add Tiles");
        DragTiles(10 + i, 0, 10 + i, 0);
        ASSERT_TRUE(history.End());
    }
    EXPECT_GE(history.MemoryUsed(), changes * sizeof(TextureNameTable));
}

// The library rebuilt between steps (its folder changed) and the polygons found again
// by name, as the editor does after such a rebuild: undo and redo keep the names.
TEST_F(UndoHistoryTest, StepsAcrossALibraryRebuildKeepTheTextureNames) {
    SelectAllFloors();
    ASSERT_TRUE(EditAssignTexture(2, false));
    const std::vector<std::string> namesAfterFirst = PolygonTextureNames();
    ASSERT_TRUE(EditOrientTexture(TEXTURE_ROTATE));

    TempDir other;
    RebuildLibraryElsewhere(other);
    const State rebuilt;
    EXPECT_TRUE(MapBytes() == rebuilt.map);

    ASSERT_TRUE(EditOrientTexture(TEXTURE_FLIP_V));
    const State afterThird;
    ASSERT_TRUE(history.Undo());
    ExpectState(rebuilt, "flip undone");
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Textures[doc.floors[0].TexId].FileName, std::string("a.tim"));
    ASSERT_TRUE(history.Redo());
    // The file keeps slot numbers too, which differ now: compare the names.
    EXPECT_TRUE(PolygonTextureNames() == namesAfterFirst);
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    ExpectState(afterThird, "flip redone");
}

// A library rebuilt under the same map (the texture folder changed) is not a step: a
// command after it that changes nothing records none, and undoing the step before it
// still finds the textures by name.
TEST_F(UndoHistoryTest, ALibraryRebuildAloneRecordsNoStep) {
    SelectAllFloors();
    ASSERT_TRUE(EditAssignTexture(2, false));
    const std::vector<std::string> namesAfter = PolygonTextureNames();

    TempDir other;
    RebuildLibraryElsewhere(other);
    ASSERT_NE(doc.floors[0].TexId, 2);  // another slot, the same file

    doc.numSelected = 0;  // nothing selected: nothing deleted
    EXPECT_FALSE(EditDeletePolygons());
    EXPECT_EQ(history.StepCount(), 1);
    EXPECT_EQ(std::string(history.UndoName()), "Assign Texture");
    EXPECT_TRUE(PolygonTextureNames() == namesAfter);

    // A real change after the rebuild is still one step of its own.
    SelectAllFloors();
    ASSERT_TRUE(EditOrientTexture(TEXTURE_ROTATE));
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(PolygonTextureNames() == namesAfter);
    ASSERT_TRUE(history.Undo());
    for (int f = 0; f < doc.numFloors; ++f)
        EXPECT_EQ(Textures[doc.floors[f].TexId].FileName, std::string("a.tim")) << "floor " << f;
}

// --- joining quick repeats ---

double fakeNow = 0;
double FakeClock() {
    return fakeNow;
}

class UndoJoiningTest : public UndoHistoryTest {
  protected:
    void SetUp() override {
        UndoHistoryTest::SetUp();
        fakeNow = 100;
        history.SetClock(FakeClock);
        SelectFloors({4});
    }
    void TearDown() override { history.SetClock(nullptr); }

    // One Up or Dn click on floor 4's first edge, begun with `key`, `gap` seconds after
    // the previous one.
    bool Click(int step, const char* key, double gap = 0.2) {
        fakeNow += gap;
        history.BeginJoining(step > 0 ? "Move Edge Up" : "Move Edge Down", key);
        StepEditingHeight(step);
        MoveActiveEdgeToEditingHeight(0);
        RegenerateWalls();
        return history.End();
    }
};

// Quick clicks with one key are one step named after the first; the step undoes to
// the state before the first click and redoes to the state after the last.
TEST_F(UndoJoiningTest, QuickRepeatsWithOneKeyAreOneStep) {
    const State start;
    for (int i = 0; i < 10; ++i)
        Click(HEIGHT_STEP, "edge 4.0");
    const State end;
    EXPECT_EQ(history.StepCount(), 1);
    EXPECT_STREQ(history.UndoName(), "Move Edge Up");
    ASSERT_TRUE(history.Undo());
    ExpectState(start, "undo");
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(history.Redo());
    ExpectState(end, "redo");
}

// What keeps two clicks apart, each as a row: what happens between them and the
// key and gap of the second.
TEST_F(UndoJoiningTest, StepsStayApartWhenTheyShould) {
    struct Case {
        const char* name;
        std::function<void()> between;
        const char* secondKey;
        double gap;
    };
    const std::vector<Case> cases = {
        {"a second later", [] {}, "edge 4.0", UNDO_JOIN_SECONDS},
        {"another key", [] {}, "edge 4.1", 0.1},
        {"no key", [] {}, "", 0.1},
        {"no key given", [] {}, nullptr, 0.1},
        {"saved in between", [&] { history.SetClean(); }, "edge 4.0", 0.1},
        {"undone and redone in between", [&] { history.Undo(), history.Redo(); }, "edge 4.0", 0.1},
        {"another command in between",
         [&] {
             history.Begin("Assign Height");
             doc.workPlane.y = -640;
             AssignEditingHeightToSelected();
             RegenerateWalls();
             history.End();
         },
         "edge 4.0", 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        history.Reset();
        const int before = history.StepCount();
        ASSERT_TRUE(Click(HEIGHT_STEP, "edge 4.0"));
        c.between();
        const int steps = history.StepCount();
        ASSERT_TRUE(Click(HEIGHT_STEP, c.secondKey, c.gap));
        EXPECT_EQ(history.StepCount(), steps + 1);
        EXPECT_GT(history.StepCount(), before);
    }
}

// The toolbox's Up/Dn edit joins only when asked to, and only on one edge.
TEST_F(UndoJoiningTest, MoveEdgeJoinsQuickClicksOnOneEdgeWhenAsked) {
    struct Case {
        const char* name;
        bool join;
        int secondEdge;
        int steps;
    };
    for (const Case& c : {Case{"joined", true, 4, 1}, Case{"not asked", false, 0, 2}, Case{"another edge", true, 1, 2}}) {
        SCOPED_TRACE(c.name);
        history.Reset();
        EditMoveEdge(HEIGHT_STEP, 0, nullptr, c.join);
        fakeNow += 0.2;
        EditMoveEdge(HEIGHT_STEP, c.secondEdge, nullptr, c.join);
        EXPECT_EQ(history.StepCount(), c.steps);
        EXPECT_STREQ(history.UndoName(), "Move Edge Up");
    }
}

// A slow run keeps joining while every click follows the previous one quickly.
TEST_F(UndoJoiningTest, EachClickRestartsTheJoiningTime) {
    for (int i = 0; i < 6; ++i)
        Click(HEIGHT_STEP, "edge 4.0", 0.9);
    EXPECT_EQ(history.StepCount(), 1);
}

// Up then Dn back to where it started is no step at all, and a saved map is clean
// again; a plain Begin after that records its own step.
// (Untextured flat tiles: walls that vanish and come back keep no texture to lose.)
TEST_F(UndoJoiningTest, RepeatsThatCancelOutLeaveNoStep) {
    ResetDocument();
    DragTiles(0, 0, 2, 2);
    SelectFloors({4});
    history.Reset();
    const State start;
    history.SetClean();
    ASSERT_TRUE(Click(HEIGHT_STEP, "edge 4.0"));
    EXPECT_FALSE(history.IsClean());
    EXPECT_TRUE(Click(-HEIGHT_STEP, "edge 4.0")) << "the history changed";
    EXPECT_EQ(history.StepCount(), 0);
    EXPECT_TRUE(history.IsClean());
    EXPECT_TRUE(MapBytes() == start.map);
    history.Begin("Move Edge Up");
    StepEditingHeight(HEIGHT_STEP);
    MoveActiveEdgeToEditingHeight(0);
    RegenerateWalls();
    EXPECT_TRUE(history.End());
    ASSERT_EQ(history.StepCount(), 1);
    ASSERT_TRUE(history.Undo());
    ExpectState(start, "undo");
}

// A nested Begin inside a joining step neither drops nor replaces the join key.
TEST_F(UndoJoiningTest, NestedBeginKeepsTheOuterJoinKey) {
    Click(HEIGHT_STEP, "edge 4.0");
    fakeNow += 0.1;
    history.BeginJoining("Move Edge Up", "edge 4.0");
    history.Begin("inner");
    StepEditingHeight(HEIGHT_STEP);
    MoveActiveEdgeToEditingHeight(0);
    history.End();
    RegenerateWalls();
    history.End();
    EXPECT_EQ(history.StepCount(), 1);
}

} // namespace
