// edge_flags_test.cpp — border, step and smooth floor edges.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/map_document.h"
#include "document/walls.h"
#include "tests/support/recording_host.h"

namespace {

// Passes the arguments in the vertex's x, y, z order, so callers give the ground x and z first and
// the height last. The cases place tiles 600 apart so that neighbouring tiles share an edge.
void Tile(int x, int z, int y) {
    AddFloorTile({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), 0});
}
// Changes a corner's height through its vertex record, so any polygon using the same record moves
// with it.
void SetCorner(int poly, int k, int y) { doc.vertices[doc.floors[poly].vertexIndex[k]].y = static_cast<int16_t>(y); }

using Flags = std::array<int, 4>;

// Expected holds one flag per edge, with 1 for an outlined edge and 0 for a smooth one, in the
// order AddFloorTile creates the floors.
struct EdgeCase {
    const char* name;
    std::function<void()> build;
    std::vector<Flags> expected;  // per floor polygon
};

TEST(EdgeFlags, BorderStepAndSmoothEdges) {
    ScopedRecordingHost host;
    // Tile 0 at the origin; tile 1 east of it shares tile 0's edge 1 with its edge 3.
    const EdgeCase cases[] = {
        {"lone tile: every edge is a border", [] { Tile(0, 0, 0); }, {{1, 1, 1, 1}}},
        {"equal neighbours: shared edge smooth in both",
         [] {
             Tile(0, 0, 0);
             Tile(600, 0, 0);
         },
         {{1, 0, 1, 1}, {1, 1, 1, 0}}},
        {"step: shared edge outlined in both",
         [] {
             Tile(0, 0, 0);
             Tile(600, 0, -64);
         },
         {{1, 1, 1, 1}, {1, 1, 1, 1}}},
        {"only the height at the edge's first end counts",
         [] {
             Tile(0, 0, 0);
             Tile(600, 0, 0);
             SetCorner(1, 3, -128);  // tile 1 differs at (600, 600) only
         },
         // Tile 0's edge 1 starts at (600, 0): equal there, smooth. Tile 1's edge 3
         // starts at (600, 600): step. Tile 1's edge 2 ends there and stays a border.
         {{1, 0, 1, 1}, {1, 1, 1, 1}}},
        {"a row of three: the middle tile is smooth on both sides",
         [] {
             Tile(0, 0, 0);
             Tile(600, 0, 0);
             Tile(1200, 0, 0);
         },
         {{1, 0, 1, 1}, {1, 0, 1, 0}, {1, 1, 1, 0}}},
        {"neighbour sharing only a corner leaves borders",
         [] {
             Tile(0, 0, 0);
             Tile(600, 600, 0);
         },
         {{1, 1, 1, 1}, {1, 1, 1, 1}}},
    };
    // Each case starts from an empty document. Every flag is first set to 7, so a flag left
    // unwritten by the refresh cannot pass for a correct 0 or 1.
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDocument();
        c.build();
        for (int i = 0; i < doc.numFloors; ++i)
            for (int k = 0; k < 4; ++k) doc.floors[i].edgeFlags[k] = 7;
        RefreshEdgeFlags();
        // A refresh clears the dirty mark however many floors it had to classify.
        EXPECT_EQ(doc.edgeFlagsDirty, 0);
        ASSERT_EQ(doc.numFloors, static_cast<int>(c.expected.size()));
        for (int i = 0; i < doc.numFloors; ++i) {
            const Flags got = {doc.floors[i].edgeFlags[0], doc.floors[i].edgeFlags[1], doc.floors[i].edgeFlags[2],
                               doc.floors[i].edgeFlags[3]};
            EXPECT_EQ(got, c.expected[i]) << "floor " << i;
            // The single-edge classifier must agree with the stored flags, edge by edge.
            for (int k = 0; k < 4; ++k) EXPECT_EQ(ClassifyFloorEdge(i, k), c.expected[i][k]);
        }
    }
}

// A tile added after a refresh sets the dirty mark again. Regenerating the walls after a second
// refresh sets it as well.
TEST(EdgeFlags, AddingTilesAndWallsMarksFlagsDirty) {
    ScopedRecordingHost host;
    ResetDocument();
    Tile(0, 0, 0);
    RefreshEdgeFlags();
    Tile(600, 0, 0);
    EXPECT_EQ(doc.edgeFlagsDirty, 1);
    RefreshEdgeFlags();
    RegenerateWalls();
    EXPECT_EQ(doc.edgeFlagsDirty, 1);
}

}  // namespace
