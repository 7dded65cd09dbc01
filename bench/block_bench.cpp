// block_bench.cpp — the block edits on a full map holding a 20 x 20 block of tiles:
// copy, paste, move, turn and mirror with walls and lighting, and the selections
// grown from the selection.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/full_map.h"
#include "document/block.h"
#include "document/block_edits.h"
#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/ground_edits.h"
#include "document/select_more.h"
#include "document/selection.h"
#include "document/undo_history.h"
#include "document/walls.h"

namespace {

constexpr int BLOCK_SIDE = 20;
constexpr int BLOCK_X = -12000, BLOCK_Z = 20400;

// The map less its last 25 islands, with a 20 x 20 block in the empty corner: rows
// rising by 128 every fifth row, every tile textured. The block's floors are selected.
const MapDocument& BlockMap() {
    static MapDocument* copy = [] {
        BuildFullMap(FULL_MAP_ISLANDS - 25);
        for (int x = 0; x < BLOCK_SIDE; ++x)
            for (int z = 0; z < BLOCK_SIDE; ++z) {
                const int f = AddFloorTile({static_cast<int16_t>(BLOCK_X + x * TILESIZE),
                                            static_cast<int16_t>(-128 * (z / 5)),
                                            static_cast<int16_t>(BLOCK_Z + z * TILESIZE), 0});
                doc.floors[f].textureState = TEXTURE_STATE_TEXTURED;
                doc.floors[f].TexId = (x + z) % 4;
            }
        RegenerateWalls();
        std::vector<int> block;
        for (int f = doc.numFloors - BLOCK_SIDE * BLOCK_SIDE; f < doc.numFloors; ++f) block.push_back(f);
        SelectPolygons(block, {});
        RefreshEdgeFlags();
        auto* c = new MapDocument;
        SaveDocument(*c);
        return c;
    }();
    return *copy;
}

// Each run starts from the block map with an empty history, so the step recorded (part
// of every edit) is measured as the editor makes it.
void Fresh(benchmark::State& state) {
    state.PauseTiming();
    RestoreDocument(BlockMap());
    undoHistory.Reset();
    state.ResumeTiming();
}

void BM_CopyBlock(benchmark::State& state) {
    RestoreDocument(BlockMap());
    Block block;
    for (auto _ : state) {
        TakeSelectedBlock(&block, nullptr);
        benchmark::DoNotOptimize(block.tiles.data());
    }
    state.counters["walls"] = static_cast<double>(block.walls.size());
}
BENCHMARK(BM_CopyBlock)->Unit(benchmark::kMillisecond);

// Pasted one tile along: 20 new tiles, the rest landing on the block.
void BM_PasteBlock(benchmark::State& state) {
    RestoreDocument(BlockMap());
    Block block;
    TakeSelectedBlock(&block, nullptr);
    for (auto _ : state) {
        Fresh(state);
        if (!EditPasteBlock(block, BLOCK_X + TILESIZE, BLOCK_Z)) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_PasteBlock)->Unit(benchmark::kMillisecond);

void BM_MoveBlock(benchmark::State& state) {
    for (auto _ : state) {
        Fresh(state);
        EditMoveSelection(1, 0);
    }
}
BENCHMARK(BM_MoveBlock)->Unit(benchmark::kMillisecond);

void BM_RotateBlock(benchmark::State& state) {
    for (auto _ : state) {
        Fresh(state);
        EditTurnSelection(TURN_CLOCKWISE);
    }
}
BENCHMARK(BM_RotateBlock)->Unit(benchmark::kMillisecond);

void BM_MirrorBlock(benchmark::State& state) {
    for (auto _ : state) {
        Fresh(state);
        EditTurnSelection(MIRROR_LEFT_RIGHT);
    }
}
BENCHMARK(BM_MirrorBlock)->Unit(benchmark::kMillisecond);

// Shaping the ground of the selected 20 x 20 block: a ramp, stairs of one row a tile
// and a pass of smoothing, each with the walls, lighting and its recorded step.
void BM_RampBlock(benchmark::State& state) {
    for (auto _ : state) {
        Fresh(state);
        if (!EditRamp(0, -1280, RAMP_PLUS_Z, false)) state.SkipWithError("no change");
    }
}
BENCHMARK(BM_RampBlock)->Unit(benchmark::kMillisecond);

void BM_StairsBlock(benchmark::State& state) {
    for (auto _ : state) {
        Fresh(state);
        if (!EditStairs(0, -1280, RAMP_PLUS_X, BLOCK_SIDE)) state.SkipWithError("no change");
    }
}
BENCHMARK(BM_StairsBlock)->Unit(benchmark::kMillisecond);

void BM_SmoothBlock(benchmark::State& state) {
    for (auto _ : state) {
        Fresh(state);
        if (!EditSmooth()) state.SkipWithError("no change");
    }
}
BENCHMARK(BM_SmoothBlock)->Unit(benchmark::kMillisecond);

// One floor of the block selected: every polygon of its texture (about a quarter).
void BM_SelectSameTexture(benchmark::State& state) {
    RestoreDocument(BlockMap());
    const SelectionEntry first = doc.selection[0];
    for (auto _ : state) {
        doc.numSelected = 1;
        doc.selection[0] = first;
        SelectSameTexture(-1);
    }
    state.counters["selected"] = doc.numSelected;
}
BENCHMARK(BM_SelectSameTexture)->Unit(benchmark::kMillisecond);

// One corner tile of the block selected: the level run of 100 tiles it lies in.
void BM_SelectConnected(benchmark::State& state) {
    RestoreDocument(BlockMap());
    const SelectionEntry first = doc.selection[0];
    for (auto _ : state) {
        doc.numSelected = 1;
        doc.selection[0] = first;
        SelectConnected();
    }
    state.counters["selected"] = doc.numSelected;
}
BENCHMARK(BM_SelectConnected)->Unit(benchmark::kMillisecond);

}  // namespace
