// level_check_bench.cpp — the level check of the full map: the whole examination and
// the budget summary a status field shows after every change.
#include <benchmark/benchmark.h>

#include "bench/full_map.h"
#include "export/level_check.h"

namespace {

void BM_CheckLevel(benchmark::State& state) {
    BuildFullMap();
    size_t findings = 0;
    for (auto _ : state) {
        const std::vector<LevelCheckFinding> result = CheckLevel();
        findings = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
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

} // namespace
