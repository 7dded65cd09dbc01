// pvs_sight_bench.cpp — the visible sets in sight of the 2000-floor halls level on all
// cores, thorough, and on one thread.
#include <benchmark/benchmark.h>

#include <ctime>

#include "bench/sight_levels.h"
#include "document/map_document.h"
#include "export/pvs_sight.h"

namespace {

void RunSightSets(benchmark::State& state, bool thorough, int threads) {
    BuildHallsLevel();
    PvsSightOptions options;
    options.thorough = thorough;
    PvsSightSets sets;
    // The work of all threads: processor time of the whole process.
    const std::clock_t begun = std::clock();
    for (auto _ : state) {
        if (!BuildSightSets(options, sets, nullptr, threads)) state.SkipWithError("cancelled");
        benchmark::DoNotOptimize(sets.numbers.data());
    }
    state.counters["process_cpu_ms"] = 1000.0 * static_cast<double>(std::clock() - begun) / CLOCKS_PER_SEC /
                                       static_cast<double>(state.iterations());
    state.counters["floors"] = doc.numFloors;
    state.counters["places"] = static_cast<double>(sets.numbers.size());
}

void BM_SightSets(benchmark::State& state) {
    RunSightSets(state, false, 0);
}
BENCHMARK(BM_SightSets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SightSetsOneThread(benchmark::State& state) {
    RunSightSets(state, false, 1);
}
BENCHMARK(BM_SightSetsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_SightSetsThorough(benchmark::State& state) {
    RunSightSets(state, true, 0);
}
BENCHMARK(BM_SightSetsThorough)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
