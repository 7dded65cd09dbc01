// export_bench.cpp — the PlayStation export of the full map, sets included, beside the
// plain-scan reference export: building the two files, and the whole export with the
// files written (whose atomic write with its flush to disk is the same in both).
#include <benchmark/benchmark.h>

#include <string>

#include <unistd.h>

#include "bench/full_map.h"
#include "export/psx_export.h"
#include "export/pvs.h"

namespace {

template <bool (*ExportFn)(const char*)>
void RunExport(benchmark::State& state) {
    BuildFullMap();
    const std::string path = "/tmp/mapedit-bench-" + std::to_string(getpid()) + ".psx";
    for (auto _ : state)
        if (!ExportFn(path.c_str())) state.SkipWithError("export refused");
    unlink(path.c_str());
    unlink((path.substr(0, path.size() - 4) + ".tui").c_str());
}

template <bool (*BuildFn)(PsxExportFiles&)> void RunBuild(benchmark::State& state) {
    BuildFullMap();
    for (auto _ : state) {
        PsxExportFiles files;
        if (!BuildFn(files)) state.SkipWithError("export refused");
        benchmark::DoNotOptimize(files.map.data());
    }
    state.counters["set places"] = PvsTotal;
}

void BM_BuildPsxExport(benchmark::State& state) {
    RunBuild<BuildPsxExport>(state);
}
BENCHMARK(BM_BuildPsxExport)->Unit(benchmark::kMillisecond);

void BM_BuildPsxExportLiteral(benchmark::State& state) {
    RunBuild<BuildPsxExportLiteral>(state);
}
BENCHMARK(BM_BuildPsxExportLiteral)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportPsx(benchmark::State& state) { RunExport<ExportPsx>(state); }
BENCHMARK(BM_ExportPsx)->Unit(benchmark::kMillisecond);

void BM_ExportPsxLiteral(benchmark::State& state) { RunExport<ExportPsxLiteral>(state); }
BENCHMARK(BM_ExportPsxLiteral)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
