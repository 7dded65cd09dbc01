// pvs_sight_bench.cpp — the visible sets in sight of the 2000-floor halls level on all
// cores, thorough, and on one thread; the nearby sets' export of the same level beside
// them.
#include <benchmark/benchmark.h>

#include "bench/sight_levels.h"
#include "export/psx_export.h"
#include "export/pvs_sight.h"

namespace {

void RunSightSets(benchmark::State& state, bool thorough, int threads) {
    BuildHallsLevel();
    PvsSightOptions options;
    options.thorough = thorough;
    PvsSightSets sets;
    for (auto _ : state) {
        if (!BuildSightSets(options, sets, nullptr, threads)) state.SkipWithError("cancelled");
        benchmark::DoNotOptimize(sets.numbers.data());
    }
    state.counters["floors"] = doc.numFloors;
    state.counters["places"] = static_cast<double>(sets.numbers.size());
}

void BM_SightSets(benchmark::State& state) { RunSightSets(state, false, 0); }
BENCHMARK(BM_SightSets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SightSetsOneThread(benchmark::State& state) { RunSightSets(state, false, 1); }
BENCHMARK(BM_SightSetsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_SightSetsThorough(benchmark::State& state) { RunSightSets(state, true, 0); }
BENCHMARK(BM_SightSetsThorough)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The export of the same level with the nearby sets, for comparison.
void BM_BuildPsxExportHalls(benchmark::State& state) {
    BuildHallsLevel();
    PsxExportFiles files;
    for (auto _ : state) {
        if (!BuildPsxExport(files)) state.SkipWithError("export refused");
        benchmark::DoNotOptimize(files.map.data());
    }
}
BENCHMARK(BM_BuildPsxExportHalls)->Unit(benchmark::kMillisecond);

} // namespace
