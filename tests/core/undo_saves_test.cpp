// undo_saves_test.cpp — a save after any run of undo and redo is the save of the same
// state reached directly: seeded random runs of real edits, texture folder changes,
// New and Open, interleaved with undo and redo.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/block.h"
#include "document/block_edits.h"
#include "document/entities.h"
#include "document/map_document.h"
#include "document/map_edits.h"
#include "document/map_file.h"
#include "document/map_textures.h"
#include "document/selection.h"
#include "document/texture_names.h"
#include "document/undo_history.h"
#include "tests/support/map_bytes.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_files.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"

namespace {

// Exchanges a state kept aside with the open map (through the heap: a document is
// megabytes).
void SwapWithDoc(MapDocument& state) {
    auto open = std::make_unique<MapDocument>(doc);
    doc = state;
    state = *open;
}


bool DragTiles(int x0, int z0, int x1, int z1) {
    return EditAddTiles({x0 * TILESIZE, (z1 + 1) * TILESIZE, (x1 + 1) * TILESIZE, z0 * TILESIZE});
}

// The texture folders the runs switch between: fewer, other and more TIMs.
const std::vector<std::vector<std::string>> kFolders = {
    {"a.tim", "b.tim", "c.tim"},          {"a.tim"}, {"0first.tim", "c.tim", "d.tim"},
    {"b.tim", "c.tim", "d.tim", "e.tim"}, {},
};

class UndoSavesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (size_t i = folders.size(); i < kFolders.size(); ++i) {
            folders.push_back(std::make_unique<TempDir>());
            for (const std::string& name : kFolders[i])
                WriteBytes(folders[i]->File(name), TinyTim());
        }
        Start();
    }
    void Start() {
        UseFolder(0);
        LibraryMapFolder.clear();
        ResetDocument();
        undoHistory.Reset();
    }
    void TearDown() override { undoHistory.Reset(); }

    void UseFolder(size_t i) {
        folder = i;
        SetTextureDirectory(folders[i]->Path().c_str());
        TextureCount = 0;
        ScanTextureDirectory(TextureDirectory);
    }

    // The Settings dialog's folder change: the library rebuilt from the new folder under
    // the open map, which finds its textures again by name.
    void ChangeFolder(size_t to) {
        folder = to;
        SetTextureDirectory(folders[to]->Path().c_str());
        RelinkMapTextures(nullptr);
    }

    // The same folder change applied to a state kept aside: the library as it is now
    // (the state's) gives the names, the new one the slots.
    void ChangeFolderOf(MapDocument& state, size_t from, size_t to) {
        SwapWithDoc(state);
        UseFolder(from);
        ChangeFolder(to);
        SwapWithDoc(state);
    }

    void SelectSome(std::mt19937& random) {
        doc.numSelected = 0;
        if (doc.numFloors == 0) return;
        const int first = int(random() % doc.numFloors);
        const int n = 1 + int(random() % 4);
        for (int f = first; f < doc.numFloors && f < first + n; ++f)
            AddToSelection(SELECT_FLOOR, f);
        if (random() % 3 == 0 && doc.numWalls > 0) AddToSelection(SELECT_WALL, int(random() % doc.numWalls));
    }

    // One random edit; true when it recorded a step.
    bool RandomEdit(std::mt19937& random, std::string* what) {
        SelectSome(random);
        doc.workPlane.y = int16_t(-128 * int(random() % 3));
        const int x = int(random() % 8) - 4, z = int(random() % 8) - 4;
        switch (random() % 12) {
        case 0:
        case 1:
            *what = "add tiles";
            return DragTiles(x, z, x + int(random() % 3), z + int(random() % 2));
        case 2:
            *what = "delete polygons";
            return EditDeletePolygons();
        case 3:
            *what = "assign texture";
            return TextureCount > 0 && EditAssignTexture(int32_t(random() % TextureCount), random() % 2);
        case 4:
            *what = "orient texture";
            return EditOrientTexture(TextureOrientation(random() % 3));
        case 5:
            *what = "move edge";
            if (doc.numSelected > 1) doc.numSelected = 1;
            return EditMoveEdge(random() % 2 ? 1 : -1, int(random() % 4));
        case 6:
            *what = "assign height";
            return EditAssignHeight();
        case 7: {
            *what = "entity";
            if (doc.numEntities == 0 || random() % 2) {
                BeginEdit("Place Entity");
                Entity e{};
                SetEntityName(e, "lamp");
                e.id = doc.numEntities;
                e.x = float(x * TILESIZE), e.y = -200, e.z = float(z * TILESIZE);
                e.lightEnabled = 1, e.red = e.green = e.blue = 0.5f, e.intensity = 1.0f;
                StoreEntityRecord(e, true);
                return EndEdit();
            }
            const int i = int(random() % doc.numEntities);
            return random() % 2 ? EditCopyEntity(i) : EditDeleteEntity(i);
        }
        case 8: {
            *what = "paste block";
            Block block;
            if (!TakeSelectedBlock(&block, nullptr)) return false;
            if (random() % 2) {
                block = TransformBlock(block, BlockTurn(random() % 4));
            }
            return EditPasteBlock(block, (x + 6) * TILESIZE, z * TILESIZE);
        }
        case 9:
            *what = "turn selection";
            return EditTurnSelection(BlockTurn(random() % 4));
        case 10:
            *what = "new";
            return random() % 4 == 0 && EditNew();
        default: {
            *what = "open";
            if (random() % 3 != 0) return false;
            bool loaded = false;
            return EditOpen(mapFile.c_str(), nullptr, nullptr, &loaded) && loaded;
        }
        }
    }

    std::vector<std::unique_ptr<TempDir>> folders;
    size_t folder = 0;
    TempDir files;
    std::string mapFile = files.File("saved.map");
    ScopedRecordingHost host;
};

// The history's positions 0..StepCount() each keep the document as it was when first
// reached, with every folder change since applied to it as the editor applies it to
// the open map: that is the state reached directly. After every operation the save
// of the open map must equal the save of the state kept for its position.
TEST_F(UndoSavesTest, ASaveAfterUndoAndRedoIsTheSaveOfTheStateReachedDirectly) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Start();
        std::mt19937 random(seed);
        // A saved map for Open: a few textured tiles.
        DragTiles(0, 0, 2, 1);
        SelectAllFloors();
        EditAssignTexture(1, false);
        ASSERT_TRUE(SaveMap(mapFile.c_str()));
        ResetDocument();
        undoHistory.Reset();

        std::vector<std::unique_ptr<MapDocument>> direct;
        direct.push_back(std::make_unique<MapDocument>(doc));
        std::string log;
        for (int op = 0; op < 60; ++op) {
            const unsigned kind = random() % 10;
            std::string what;
            if (kind < 5) {
                if (!RandomEdit(random, &what)) continue;
                direct.resize(undoHistory.Position());
                direct.push_back(std::make_unique<MapDocument>(doc));
                if (random() % 4 == 0) { // the next Open's map
                    ASSERT_TRUE(SaveMap(mapFile.c_str()));
                }
            } else if (kind < 7) {
                what = "undo";
                if (!undoHistory.Undo()) continue;
            } else if (kind < 9) {
                what = "redo";
                if (!undoHistory.Redo()) continue;
            } else {
                const size_t from = folder, to = random() % kFolders.size();
                what = "folder " + std::to_string(to);
                for (auto& state : direct)
                    ChangeFolderOf(*state, from, to);
                UseFolder(from);
                ChangeFolder(to);
            }
            log += what + ", ";
            ASSERT_EQ(int(direct.size()), undoHistory.StepCount() + 1) << log;
            const std::vector<uint8_t> now = SerializeMap();
            MapDocument& reached = *direct[undoHistory.Position()];
            reached.workPlane.y = doc.workPlane.y; // not part of the history
            SwapWithDoc(reached);
            const std::vector<uint8_t> expected = SerializeMap();
            SwapWithDoc(reached);
            ASSERT_TRUE(now == expected) << "after: " << log;
        }
    }
}

// The cause of the stale TexId: a new tile (or wall) took the table slot of a deleted
// polygon and kept its TexId, so its save named that polygon's texture, and a library
// change found it under that name. Each row makes one tile on a fresh map and again
// where a textured one was deleted.
TEST_F(UndoSavesTest, ANewPolygonNamesWhatItNamesOnAFreshMap) {
    struct Row {
        const char* what;
        size_t folder;
    } rows[] = {{"three textures", 0}, {"no texture", 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        UseFolder(row.folder);
        ASSERT_TRUE(DragTiles(0, 0, 0, 0));
        const MapPolygon fresh = doc.floors[0];
        const std::string freshName = PolygonTextureName(fresh);

        Start();
        UseFolder(0);
        ASSERT_TRUE(DragTiles(0, 0, 0, 0));
        SelectAllFloors();
        ASSERT_TRUE(EditAssignTexture(2, false));
        ASSERT_TRUE(EditDeletePolygons());
        ChangeFolder(row.folder);
        ASSERT_TRUE(DragTiles(0, 0, 0, 0));
        ASSERT_EQ(doc.numFloors, 1);
        EXPECT_EQ(doc.floors[0].TexId, fresh.TexId);
        EXPECT_EQ(PolygonTextureName(doc.floors[0]), freshName);
        for (int w = 0; w < doc.numWalls; ++w) {
            EXPECT_EQ(ActiveWalls()[w].TexId, fresh.TexId) << "wall " << w;
        }
    }
}

// A folder change and back: a polygon that names no file (an untextured tile made
// under an empty library) names none after, whether the library was rebuilt or the
// step before was undone across it.
TEST_F(UndoSavesTest, AFolderChangeAndBackLeavesAPolygonNamingNoFileAsItWas) {
    UseFolder(4);
    ASSERT_TRUE(DragTiles(0, 0, 1, 0));
    const std::vector<uint8_t> made = SerializeMap();
    SelectAllFloors();
    ASSERT_TRUE(EditOrientTexture(TEXTURE_ROTATE));
    ChangeFolder(0);
    ChangeFolder(4);
    ASSERT_TRUE(undoHistory.Undo());
    EXPECT_TRUE(SerializeMap() == made);
}

} // namespace
