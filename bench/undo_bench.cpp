// undo_bench.cpp — what undo costs on the full map: recording a step around each kind
// of command, undoing and redoing it, and the memory the step holds.
#include <benchmark/benchmark.h>

#include <string>

#include <time.h>
#include <unistd.h>

#include "bench/full_map.h"
#include "bench/undo_bench.h"
#include "document/floors.h"
#include "document/height_commands.h"
#include "document/lighting.h"
#include "document/map_file.h"
#include "document/selection.h"
#include "document/texture_assign.h"
#include "document/undo_history.h"
#include "document/walls.h"

namespace {

const MapDocument& MapOf(int islands) {
    auto build = [](int n) {
        BuildFullMap(n);
        auto* copy = new MapDocument;
        SaveDocument(*copy);
        return copy;
    };
    static const MapDocument* full = build(FULL_MAP_ISLANDS);
    static const MapDocument* smaller = build(FULL_MAP_ISLANDS - 25);
    return islands == FULL_MAP_ISLANDS ? *full : *smaller;
}

// The map Open replaces the full map with: the full map less its last 25 islands.
const std::string& SmallerMapFile() {
    static const std::string path = [] {
        std::string p = "/tmp/mapedit-undo-bench-" + std::to_string(getpid()) + ".map";
        RestoreDocument(MapOf(FULL_MAP_ISLANDS - 25));
        SaveMap(p.c_str());
        return p;
    }();
    return path;
}

void Drag() {
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z)
            AddFloorTile({static_cast<int16_t>(-12000 + x * TILESIZE), doc.workPlane.y,
                          static_cast<int16_t>(20400 + z * TILESIZE), 0});
    RegenerateWalls();
}

void HeightStep() {
    if (StepEditingHeight(HEIGHT_STEP) && MoveActiveEdgeToEditingHeight(1)) RegenerateWalls();
}

void SelectMiddleFloor() {
    doc.numSelected = 0;
    AddToSelection(SELECT_FLOOR, 968);
}

void Open() {
    LoadMap(SmallerMapFile().c_str());
    ComputeVertexLighting();
}

} // namespace

const UndoScenario UNDO_SCENARIOS[] = {
    {"Drag", "20 x 20 tile drag", FULL_MAP_ISLANDS - 25, [] {}, Drag},
    {"HeightStep", "Up/Dn height step", FULL_MAP_ISLANDS, SelectMiddleFloor, HeightStep},
    {"Texture500", "texture on 500 polygons", FULL_MAP_ISLANDS,
     [] {
         doc.numSelected = 0;
         for (int f = 0; f < 500; ++f)
             AddToSelection(SELECT_FLOOR, f);
     },
     [] { AssignTexture(0, false); }},
    {"New", "File > New", FULL_MAP_ISLANDS, [] {}, NewMap},
    {"Open", "File > Open (another map)", FULL_MAP_ISLANDS, [] {}, Open},
};
const int UNDO_SCENARIO_COUNT = sizeof UNDO_SCENARIOS / sizeof UNDO_SCENARIOS[0];

namespace {

UndoHistory history;

// The scenario's map and selection, with a history starting there.
void Prepare(const UndoScenario& s) {
    SmallerMapFile(); // made once, from a map of its own
    RestoreDocument(MapOf(s.islands));
    s.prepare();
    history.Reset();
}

// Processor time of this thread, in milliseconds.
double ThreadMillis() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The command with its step recorded around it; the counter record_ms is the time of
// Begin and End alone. Usually a command follows a step of the history, whose map
// bytes it starts from (`afterAStep`, an untimed step changing one floor's colour
// first); the first command after the history started, an undo or a redo serialises
// the map at its beginning too.
void Recorded(benchmark::State& state, const UndoScenario& s, bool afterAStep) {
    double recording = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(s);
        if (afterAStep) {
            history.Begin("Colour");
            doc.floors[0].colour[0] ^= 1;
            history.End();
        }
        state.ResumeTiming();
        double t0 = ThreadMillis();
        history.Begin(s.key);
        double t1 = ThreadMillis();
        s.command();
        double t2 = ThreadMillis();
        history.End();
        recording += t1 - t0 + ThreadMillis() - t2;
    }
    state.counters["record_ms"] = recording / static_cast<double>(state.iterations());
    const int steps = afterAStep ? 2 : 1;
    if (history.StepCount() != steps)
        state.SkipWithError("no step recorded");
    else
        state.counters["step_bytes"] = static_cast<double>(history.Step(steps - 1).MemorySize());
}

void Command(benchmark::State& state, const UndoScenario& s) {
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(s);
        state.ResumeTiming();
        s.command();
    }
}

// Undo (undo set) or redo of the recorded step, the other direction untimed.
void UndoOrRedo(benchmark::State& state, const UndoScenario& s, bool undo) {
    Prepare(s);
    history.Begin(s.key);
    s.command();
    if (!history.End()) state.SkipWithError("no step recorded");
    for (auto _ : state) {
        if (!undo) {
            state.PauseTiming();
            history.Undo();
            state.ResumeTiming();
        }
        if (!(undo ? history.Undo() : history.Redo())) state.SkipWithError("nothing to take");
        if (undo) {
            state.PauseTiming();
            history.Redo();
            state.ResumeTiming();
        }
    }
}

const bool registered = [] {
    for (int i = 0; i < UNDO_SCENARIO_COUNT; ++i) {
        const UndoScenario& s = UNDO_SCENARIOS[i];
        const std::string key = s.key;
        // Each run prepares a whole map untimed, which for commands of a few
        // microseconds would take the benchmark library's default minutes.
        benchmark::RegisterBenchmark(("BM_UndoCommand_" + key).c_str(), Command, s)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2000);
        benchmark::RegisterBenchmark(("BM_UndoRecorded_" + key).c_str(), Recorded, s, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2000);
        benchmark::RegisterBenchmark(("BM_UndoRecordedFirst_" + key).c_str(), Recorded, s, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2000);
        benchmark::RegisterBenchmark(("BM_UndoUndo_" + key).c_str(), UndoOrRedo, s, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_UndoRedo_" + key).c_str(), UndoOrRedo, s, false)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
