// texture_span_bench.cpp — spanning, aligning and fitting textures over 500 walls or
// 500 floors of the full map (the goal: under 2 ms each, the undo step included).
#include <benchmark/benchmark.h>

#include "bench/full_map.h"
#include "document/map_edits.h"
#include "document/texture_span.h"
#include "document/undo_history.h"
#include "document/wall_runs.h"

namespace {

constexpr int SELECTED = 500;

// The full map with its first 500 floors or walls selected.
void UseSelection(benchmark::State& state, int32_t kind) {
    RestoreDocument(BuiltFullMap());
    doc.numSelected = 0;
    const int count = kind == SELECT_FLOOR ? doc.numFloors : doc.numWalls;
    for (int i = 0; i < count && doc.numSelected < SELECTED; ++i)
        doc.selection[doc.numSelected++] = SelectionEntry{kind, i};
    state.counters["selected"] = doc.numSelected;
}

void BM_SpanFloorsEveryTwoByTwo(benchmark::State& state) {
    UseSelection(state, SELECT_FLOOR);
    SpanOptions options;
    options.repeatTiles = 2, options.repeatTilesZ = 2, options.worldGrid = true;
    for (auto _ : state)
        SpanSelectedTexture(1, options);
}
BENCHMARK(BM_SpanFloorsEveryTwoByTwo)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_SpanWallRuns(benchmark::State& state) {
    UseSelection(state, SELECT_WALL);
    SpanOptions options;
    options.repeatTiles = 3;
    for (auto _ : state)
        SpanSelectedTexture(2, options);
}
BENCHMARK(BM_SpanWallRuns)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_FitWallStacksAcrossRuns(benchmark::State& state) {
    UseSelection(state, SELECT_WALL);
    for (auto _ : state)
        FitSelectedToWallStacks(3, true);
}
BENCHMARK(BM_FitWallStacksAcrossRuns)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The command as the editor runs it: the step recorded in the undo history, each run
// changing the map (two textures in turn).
void BM_SpanWallRunsAsAStep(benchmark::State& state) {
    UseSelection(state, SELECT_WALL);
    undoHistory.Reset();
    int turn = 0;
    for (auto _ : state)
        EditSpanTexture(1 + (turn++ & 1), SpanOptions{});
    undoHistory.Reset();
}
BENCHMARK(BM_SpanWallRunsAsAStep)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_SpanFloorsTurnedAsAStep(benchmark::State& state) {
    UseSelection(state, SELECT_FLOOR);
    undoHistory.Reset();
    int turn = 0;
    SpanOptions options;
    for (auto _ : state) {
        options.quarterTurns = turn++ & 3;
        EditSpanTexture(1, options);
    }
    undoHistory.Reset();
}
BENCHMARK(BM_SpanFloorsTurnedAsAStep)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_SelectWallRun(benchmark::State& state) {
    UseSelection(state, SELECT_WALL);
    doc.numSelected = 1;
    for (auto _ : state) {
        doc.numSelected = 1;
        SelectWallRun();
    }
}
BENCHMARK(BM_SelectWallRun)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
