// document_bench.cpp — wall generation, edge flags, lighting and the editing
// operations on the full map, beside the plain-scan reference versions.
#include <benchmark/benchmark.h>

#include <string>

#include <unistd.h>

#include "bench/full_map.h"
#include "document/edge_flags.h"
#include "document/floors.h"
#include "document/height_commands.h"
#include "document/lighting.h"
#include "document/map_file.h"
#include "document/selection.h"
#include "document/walls.h"

namespace {


void UseFullMap(benchmark::State& state) {
    RestoreDocument(BuiltFullMap());
    state.counters["floors"] = doc.numFloors;
    state.counters["walls"] = doc.numWalls;
}

// Regenerating an unchanged map gives the same walls again, so the runs repeat.
void BM_RegenerateWalls(benchmark::State& state) {
    UseFullMap(state);
    for (auto _ : state) RegenerateWalls();
}
BENCHMARK(BM_RegenerateWalls)->Unit(benchmark::kMillisecond);

void BM_RegenerateWallsLiteral(benchmark::State& state) {
    UseFullMap(state);
    for (auto _ : state) RegenerateWallsLiteral();
}
BENCHMARK(BM_RegenerateWallsLiteral)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every corner of the map a step up, then down again, before each regeneration: no wall
// lies where a wall lay, and each takes after the previous wall on its floor edge.
void RaiseOrLowerEverything() {
    static int step = -HEIGHT_STEP;
    for (int v = 0; v < doc.numVertices; ++v)
        doc.vertices[v].y = static_cast<int16_t>(doc.vertices[v].y + step);
    step = -step;
}

void BM_RegenerateWallsRaised(benchmark::State& state) {
    UseFullMap(state);
    for (auto _ : state) {
        RaiseOrLowerEverything();
        RegenerateWalls();
    }
}
BENCHMARK(BM_RegenerateWallsRaised)->Unit(benchmark::kMillisecond);

void BM_RegenerateWallsRaisedLiteral(benchmark::State& state) {
    UseFullMap(state);
    for (auto _ : state) {
        RaiseOrLowerEverything();
        RegenerateWallsLiteral();
    }
}
BENCHMARK(BM_RegenerateWallsRaisedLiteral)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RefreshEdgeFlags(benchmark::State& state) {
    UseFullMap(state);
    for (auto _ : state) RefreshEdgeFlags();
}
BENCHMARK(BM_RefreshEdgeFlags)->Unit(benchmark::kMillisecond);

void BM_RefreshEdgeFlagsLiteral(benchmark::State& state) {
    UseFullMap(state);
    for (auto _ : state) RefreshEdgeFlagsLiteral();
}
BENCHMARK(BM_RefreshEdgeFlagsLiteral)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComputeVertexLighting(benchmark::State& state) {
    UseFullMap(state);
    for (auto _ : state) ComputeVertexLighting();
}
BENCHMARK(BM_ComputeVertexLighting)->Unit(benchmark::kMillisecond);

// A 20 x 20 drag in the top view: 400 new tiles at the editing height, then the
// regeneration the release starts. Runs on the map less its last 25 islands, so the
// drag fills an empty corner and the floor table ends close to full.
void BM_AddFloorTileDrag(benchmark::State& state) {
    static MapDocument* smaller = [] {
        BuildFullMap(FULL_MAP_ISLANDS - 25);
        auto* c = new MapDocument;
        SaveDocument(*c);
        return c;
    }();
    for (auto _ : state) {
        state.PauseTiming();
        RestoreDocument(*smaller);
        state.ResumeTiming();
        for (int x = 0; x < 20; ++x)
            for (int z = 0; z < 20; ++z)
                AddFloorTile({static_cast<int16_t>(-12000 + x * TILESIZE), doc.workPlane.y,
                              static_cast<int16_t>(20400 + z * TILESIZE), 0});
        RegenerateWalls();
    }
    state.counters["floors"] = doc.numFloors;
}
BENCHMARK(BM_AddFloorTileDrag)->Unit(benchmark::kMillisecond);

// Deleting the 16 floors of one island from the middle of the table.
void BM_DeleteSelectedFloors(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RestoreDocument(BuiltFullMap());
        doc.numSelected = 0;
        for (int f = 960; f < 976; ++f) AddToSelection(SELECT_FLOOR, f);
        state.ResumeTiming();
        DeleteSelectedFloors();
    }
}
BENCHMARK(BM_DeleteSelectedFloors)->Unit(benchmark::kMillisecond);

// Up or Dn in the toolbox with one floor of the middle selected: the editing height
// steps by 64, the floor's active edge follows it and the walls are generated again.
// The runs alternate up and down, so the map stays as it was every second run.
void BM_HeightStepAndRegeneration(benchmark::State& state) {
    UseFullMap(state);
    doc.numSelected = 0;
    AddToSelection(SELECT_FLOOR, 968);
    int step = HEIGHT_STEP;
    for (auto _ : state) {
        StepEditingHeight(step);
        MoveActiveEdgeToEditingHeight(1);
        RegenerateWalls();
        step = -step;
    }
}
BENCHMARK(BM_HeightStepAndRegeneration)->Unit(benchmark::kMillisecond);

// Edit > Select all floors, then Delete: the whole map at once.
void BM_DeleteAllFloors(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RestoreDocument(BuiltFullMap());
        SelectAllFloors();
        state.ResumeTiming();
        DeleteSelectedFloors();
    }
}
BENCHMARK(BM_DeleteAllFloors)->Unit(benchmark::kMillisecond);

// File > Save, then File > Open of the same file (texture library rebuilt included).
void BM_SaveAndLoadMap(benchmark::State& state) {
    UseFullMap(state);
    const std::string path = "/tmp/mapedit-bench-" + std::to_string(getpid()) + ".map";
    for (auto _ : state) {
        if (!SaveMap(path.c_str())) state.SkipWithError("save failed");
        if (!LoadMap(path.c_str())) state.SkipWithError("load failed");
    }
    unlink(path.c_str());
}
BENCHMARK(BM_SaveAndLoadMap)->Unit(benchmark::kMillisecond);

}  // namespace
