// select_more_test.cpp — Select Same Texture and Select Connected over a small map.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "document/floors.h"
#include "document/map_document.h"
#include "document/select_more.h"
#include "document/selection.h"
#include "document/texture_names.h"
#include "document/walls.h"
#include "tests/support/recording_host.h"
#include "textures/texture_library.h"

namespace {

using Entries = std::vector<std::pair<int, int>>;

// Copies the selection list as (kind, index) pairs in list order, so each comparison checks order
// as well as membership.
Entries Selected() {
    Entries out;
    for (int i = 0; i < doc.numSelected; ++i)
        out.push_back({doc.selection[i].kind, doc.selection[i].index});
    return out;
}

// Empties the list by zeroing the count, then adds each entry through AddToSelection, which keeps
// the order given and, as the selection tests show, adds an entry already present only once.
void Select(const Entries& entries) {
    doc.numSelected = 0;
    for (auto [kind, index] : entries)
        AddToSelection(kind, index);
}

// Places a tile at grid cell (cx, cz) by scaling to world units with TILESIZE, so cells one apart
// share an edge; Tile(5, 1, -256) puts tile 6 at x = 5 * TILESIZE, z = TILESIZE, height -256.
// Returns what AddFloorTile returns.
int Tile(int cx, int cz, int y) {
    return AddFloorTile({static_cast<int16_t>(cx * TILESIZE), static_cast<int16_t>(y),
                         static_cast<int16_t>(cz * TILESIZE), 0});
}

// A row of five tiles: 0, 1 and 2 level, a step up to 3, 4 level with 3; tile 5 is
// apart, level with 0; tile 6 touches 4 only at a corner. Textures: floors 0 and 3
// slot 0, 1 slot 1, 2 a missing "gone.tim", 4 untextured but naming slot 0; walls
// alternate slots 1 and 0.
class SelectMoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetDocument();
        // Two library slots, so TexId 0 and 1 name real textures and -1 names none.
        TextureCount = 2;
        std::strcpy(Textures[0].FileName, "a.tim");
        std::strcpy(Textures[1].FileName, "b.tim");
        // Tiles 0 to 4 run along x: tiles 0, 1 and 2 sit at height 0, and tiles 3 and 4 sit at
        // -256.
        for (int x = 0; x < 5; ++x)
            Tile(x, 0, x < 3 ? 0 : -256);
        // Tile 5 is three cells along z from tile 0, so it shares no edge with any tile.
        Tile(0, 3, 0);
        // Tile 6 at cell (5, 1) is diagonal to tile 4 at (4, 0): the two share one corner point
        // only.
        Tile(5, 1, -256);
        auto texture = [](MapPolygon& p, int slot) {
            // The comma operator sets both fields in one statement.
            p.textureState = TEXTURE_STATE_TEXTURED, p.TexId = slot;
        };
        texture(doc.floors[0], 0), texture(doc.floors[1], 1), texture(doc.floors[3], 0);
        // Floor 2 is textured with slot -1, so only its kept name can match it.
        texture(doc.floors[2], -1);
        doc.floors[2].keptName = KeepTextureName("gone.tim");
        // Only the slot is set and the texture state stays as AddFloorTile left it; the cases
        // expect slot 0 not to pull floor 4 in.
        doc.floors[4].TexId = 0; // untextured
        texture(doc.floors[5], 1), texture(doc.floors[6], 1);
        // Walls can be textured only after RegenerateWalls has built them.
        RegenerateWalls();
        // w % 2 ? 0 : 1 gives wall 0 slot 1 and wall 1 slot 0.
        for (int w = 0; w < doc.numWalls; ++w)
            texture(ActiveWalls()[w], w % 2 ? 0 : 1);
    }
    void TearDown() override { TextureCount = 0; }
    ScopedRecordingHost host;
};

TEST_F(SelectMoreTest, SameTextureSelectsEveryPolygonOfTheSelectionsTextures) {
    ASSERT_EQ(doc.numWalls, 2); // the step between tiles 2 and 3, two slices
    struct Case {
        const char* name;
        Entries selection;
        int current;
        Entries expected;
    };
    // Kind 1 entries are floors and kind 2 entries are walls; a current of -1 means no current
    // texture. The expected lists put floors before walls, each by index, whatever the order
    // selected. With both slots in the selection, every polygon of slot 0 or 1 is chosen.
    const Case cases[] = {
        {"a floor of slot 0: floors and walls of slot 0", {{1, 0}}, 1, {{1, 0}, {1, 3}, {2, 1}}},
        {"two textures", {{1, 1}, {1, 3}}, -1, {{1, 0}, {1, 1}, {1, 3}, {1, 5}, {1, 6}, {2, 0}, {2, 1}}},
        {"a wall of slot 1", {{2, 0}}, -1, {{1, 1}, {1, 5}, {1, 6}, {2, 0}}},
        {"a missing texture, by its kept name", {{1, 2}}, 0, {{1, 2}}},
        {"nothing selected: the current texture", {}, 1, {{1, 1}, {1, 5}, {1, 6}, {2, 0}}},
        {"only untextured selected: nothing to look for, selection kept", {{1, 4}}, 1, {{1, 4}}},
        {"nothing selected, no current texture", {}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selection);
        const int result = SelectSameTexture(c.current);
        EXPECT_EQ(Selected(), c.expected);
        // Only a non-negative result is compared with the number of entries selected.
        if (result >= 0) {
            EXPECT_EQ(result, static_cast<int>(c.expected.size()));
        }
    }
}

TEST_F(SelectMoreTest, ConnectedFollowsSharedEdgesWithoutAStep) {
    struct Case {
        const char* name;
        Entries selection;
        Entries expected;
    };
    // The entries selected keep their places and the floors reached are appended after them. Tiles
    // 2 and 3 never join because of the 256 step between them, and tiles 5 and 6 join nothing.
    const Case cases[] = {
        {"from the first tile: up to the step", {{1, 0}}, {{1, 0}, {1, 1}, {1, 2}}},
        {"from the last: the two above the step", {{1, 4}}, {{1, 4}, {1, 3}}},
        {"from both sides", {{1, 3}, {1, 1}}, {{1, 3}, {1, 1}, {1, 0}, {1, 2}, {1, 4}}},
        {"a tile alone, and a corner touch is no edge", {{1, 5}, {1, 6}}, {{1, 5}, {1, 6}}},
        {"walls stay, added floors come after", {{2, 1}, {1, 2}}, {{2, 1}, {1, 2}, {1, 0}, {1, 1}}},
        {"no floor selected", {{2, 0}}, {{2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selection);
        const int grown = SelectConnected();
        EXPECT_EQ(Selected(), c.expected);
        // The result counts only the entries added: from tile 0, three expected minus one selected
        // gives 2.
        EXPECT_EQ(grown, static_cast<int>(c.expected.size() - c.selection.size()));
    }
}

TEST_F(SelectMoreTest, AStepAtOneEndOfTheEdgeStopsTheWay) {
    // Raise one far corner of tile 1: its edge with tile 2 now steps at one end.
    doc.vertices[doc.floors[1].vertexIndex[2]].y = -64;
    // Tiles 0 and 1 still meet along a level edge, so tile 1 is added but tile 2 is not.
    Select({{1, 0}});
    SelectConnected();
    EXPECT_EQ(Selected(), (Entries{{1, 0}, {1, 1}}));
}

} // namespace
