// psxlook_bench.cpp — one console-look frame of the full map: the export's records and
// sets, video memory, projection, ordering and drawing at 320 x 240.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/full_map.h"
#include "psxlook/psx_look.h"

namespace {

// The camera 300 above the ground, tilted down a little, at world (x, z) looking
// along +z (a yaw of 180 degrees) across the island it stands on or towards the next.
void RunFrame(benchmark::State& state, double x, double z) {
    BuildFullMap();
    doc.previewX = -x, doc.previewY = 700, doc.previewZ = -z;
    doc.previewYaw = 180, doc.previewPitch = -15;
    std::vector<uint16_t> frame(PSX_LOOK_WIDTH * PSX_LOOK_HEIGHT);
    PsxLookStats stats{};
    for (auto _ : state) {
        if (!RenderPsxLook(frame.data(), &stats)) state.SkipWithError("records could not be built");
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["considered"] = stats.considered;
    state.counters["drawn"] = stats.drawn;
}

// Over the second tile of an island in the middle of the map: its visible set.
void BM_RenderPsxLook(benchmark::State& state) {
    RunFrame(state, -2050, -2650);
}
BENCHMARK(BM_RenderPsxLook)->Unit(benchmark::kMillisecond);

// In the gap before that island: every polygon of the map is considered.
void BM_RenderPsxLookEveryPolygon(benchmark::State& state) {
    RunFrame(state, -2050, -4000);
}
BENCHMARK(BM_RenderPsxLookEveryPolygon)->Unit(benchmark::kMillisecond);

} // namespace
