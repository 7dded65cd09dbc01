// top_view_bench.cpp — repainting the plan with "Show Heights" and "Show Textures" on
// the full map, the whole map in view and zoomed in far enough for the corner
// heights. Needs a display (run under xvfb-run); times are elapsed time per repaint,
// measured as the view's own paint into its frame buffer and the read-back of the
// frame (so a little more than the repaint itself).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QWindow>
#include <cstdio>

#include "base/host.h"
#include "bench/full_map.h"
#include "shell/frame_views.h"
#include "topview/screen_to_world.h"
#include "topview/top_view_labels.h"

namespace {

class SilentHost : public Host {
  public:
    int MessageBox(const char*, const char*, bool, HostIcon, HostButtons) override { return ANSWER_OK; }
    void Beep(HostBeep) override {}
};

QOpenGLWidget* view = nullptr;
constexpr int VIEW_WIDTH = 800, VIEW_HEIGHT = 600;

void Repaint(benchmark::State& state, bool options = true) {
    TopShowHeights = TopShowTextures = options;
    for (auto _ : state) benchmark::DoNotOptimize(view->grabFramebuffer());
    TopShowHeights = TopShowTextures = false;
}

// Every island in view: 66560 units from top to bottom (zoom 130, square tiles).
void BM_TopViewRepaintWholeMap(benchmark::State& state) {
    TopSquareTiles = true;
    doc.zoom = 130, doc.TopX = -1750, doc.TopZ = 1750;
    Repaint(state);
    TopSquareTiles = false;
}
BENCHMARK(BM_TopViewRepaintWholeMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same without the options, for comparison.
void BM_TopViewRepaintWholeMapPlain(benchmark::State& state) {
    TopSquareTiles = true;
    doc.zoom = 130, doc.TopX = -1750, doc.TopZ = 1750;
    Repaint(state, false);
    TopSquareTiles = false;
}
BENCHMARK(BM_TopViewRepaintWholeMapPlain)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One island, tiles large enough for their corner heights.
void BM_TopViewRepaintCornerHeights(benchmark::State& state) {
    doc.zoom = 2.5, doc.TopX = -31250, doc.TopZ = 31250; // the first island
    if (!CornerHeightsFit(VIEW_WIDTH, VIEW_HEIGHT)) state.SkipWithError("tiles too small for the labels");
    Repaint(state);
}
BENCHMARK(BM_TopViewRepaintCornerHeights)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    SilentHost host;
    SetHost(&host);
    QApplication app(argc, argv);
    BuildFullMap();
    view = static_cast<QOpenGLWidget*>(CreateTopView(nullptr));
    view->resize(VIEW_WIDTH, VIEW_HEIGHT);
    view->show();
    for (int i = 0; i < 20 && !view->isValid(); ++i)
        app.processEvents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete view;
    return 0;
}
