// walk_bench.cpp — one walk step on the full map: the floor under the eye, the walls
// near the body and the check that the map has not changed since the index was built.
#include <benchmark/benchmark.h>

#include "bench/full_map.h"
#include "document/walk.h"

namespace {

// Back and forth across the middle island's terraces, a key step (12 units) at a time.
void BM_WalkStep(benchmark::State& state) {
    BuildFullMap();
    const WalkRules rules;
    double y = 0;
    const double x = -2050, z = -2650;
    if (WalkFloorUnder(x, z, &y) < 0) state.SkipWithError("no floor under the start");
    WalkPlace p{x, z, y - rules.eyeHeight};
    double dx = 12;
    int i = 0;
    for (auto _ : state) {
        const WalkResult r = WalkStep(p, dx, 5, 0.01, rules);
        p = r.place;
        if (++i % 150 == 0) dx = -dx;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_WalkStep)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The index built again from the floors, as after an edit of the map.
void BM_WalkIndexRebuild(benchmark::State& state) {
    BuildFullMap();
    const WalkRules rules;
    WalkPlace p{-2050, -2650, -1000};
    for (auto _ : state) {
        doc.vertices[0].y ^= 1; // a change the fingerprint sees
        benchmark::DoNotOptimize(WalkStep(p, 12, 0, 0.01, rules));
    }
}
BENCHMARK(BM_WalkIndexRebuild)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
