// level_check_bench.cpp — the level check of the full map: the whole examination and
// the budget summary a status field shows after every change; and the examination of
// its worst case for the visible sets.
#include <benchmark/benchmark.h>

#include "bench/full_map.h"
#include "document/floors.h"
#include "document/undo_history.h"
#include "document/walls.h"
#include "export/level_check.h"
#include "export/level_check_fix.h"

namespace {

// Measures CheckLevel on the document as it stands.
void MeasureCheckLevel(benchmark::State& state) {
    size_t findings = 0;
    for (auto _ : state) {
        const std::vector<LevelCheckFinding> result = CheckLevel();
        findings = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
}

void BM_CheckLevel(benchmark::State& state) {
    BuildFullMap();
    MeasureCheckLevel(state);
}
BENCHMARK(BM_CheckLevel)->Unit(benchmark::kMillisecond);

void BM_LevelCheckBudget(benchmark::State& state) {
    BuildFullMap();
    LevelBudget budget{};
    for (auto _ : state) {
        budget = LevelCheckBudget();
        benchmark::DoNotOptimize(budget);
    }
    state.counters["vertices"] = budget.vertices;
    state.counters["set places"] = static_cast<double>(budget.setPlaces);
    state.counters["errors"] = budget.errors;
}
BENCHMARK(BM_LevelCheckBudget)->Unit(benchmark::kMillisecond);

// The worst case for the visible sets: 2000 untextured tiles in one terraced block,
// every set crowded, most of them cut and the list far past its 16-bit starts.
void BM_CheckLevelCrowded(benchmark::State& state) {
    BuildFullMap(0);
    constexpr int SIDE = 45;
    for (int i = 0; i < MAX_FLOORS; ++i)
        AddFloorTile({static_cast<int16_t>(i % SIDE * TILESIZE), static_cast<int16_t>(-128 * (i / SIDE % 4)),
                      static_cast<int16_t>(i / SIDE * TILESIZE), 0});
    RegenerateWalls();
    MeasureCheckLevel(state);
}
BENCHMARK(BM_CheckLevelCrowded)->Unit(benchmark::kMillisecond);

// "Fix all of this kind" on 500 duplicate tiles as the Level Check window runs it: the
// fingerprint checked, the copies deleted in one step, the check run again. Undone
// between runs, outside the measure.
void BM_FixAll500DuplicateTiles(benchmark::State& state) {
    BuildFullMap(0);
    for (int i = 0; i < 500; ++i)
        AddFloorTile({static_cast<int16_t>(i % 25 * TILESIZE), 0, static_cast<int16_t>(i / 25 * TILESIZE), 0});
    for (int i = 0; i < 500; ++i)
        doc.floors[doc.numFloors++] = doc.floors[i];
    RegenerateWalls();
    undoHistory.Reset();
    std::vector<LevelCheckFinding> duplicates;
    for (const LevelCheckFinding& f : CheckLevel())
        if (f.kind == CHECK_DUPLICATE_TILE) duplicates.push_back(f);
    const uint64_t stamp = LevelCheckStamp();
    for (auto _ : state) {
        if (!FixLevelCheckFindings(duplicates, {}, stamp, nullptr)) {
            state.SkipWithError("the fix was refused");
            break;
        }
        benchmark::DoNotOptimize(CheckLevel().size());
        state.PauseTiming();
        undoHistory.Undo();
        state.ResumeTiming();
    }
    state.counters["findings"] = static_cast<double>(duplicates.size());
}
BENCHMARK(BM_FixAll500DuplicateTiles)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
