// bench_main.cpp — runs the benchmarks and prints the table of speed-ups over the
// plain-scan reference versions and the time of every user operation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/undo_bench.h"
#include "base/host.h"

namespace {

// Benchmarks report boxes nobody would see in a real run; keep them off the terminal.
class SilentHost : public Host {
public:
    int MessageBox(const char*, const char*, bool, HostIcon, HostButtons) override { return ANSWER_OK; }
    void Beep(HostBeep) override {}
};

// Keeps the real time per iteration of every run, besides printing it as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> millis;      // processor time, by benchmark name
    std::map<std::string, double> wallMillis;  // elapsed time, by benchmark name
    std::map<std::string, double> stepBytes;   // memory of the recorded step, by benchmark name
    std::map<std::string, double> recordMillis;  // processor time of recording the step
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/'));  // without "/iterations:3"
            const double n = static_cast<double>(run.iterations);
            millis[name] = run.cpu_accumulated_time * 1e3 / n;
            wallMillis[name] = run.real_accumulated_time * 1e3 / n;
            auto bytes = run.counters.find("step_bytes");
            if (bytes != run.counters.end()) stepBytes[name] = bytes->second;
            auto record = run.counters.find("record_ms");
            if (record != run.counters.end()) recordMillis[name] = record->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// One line of the table: an operation, its reference version (if any) and its goals.
struct Goal {
    const char* label;
    const char* fast;
    const char* literal;  // nullptr: no reference version
    double minRatio;      // 0: no ratio goal
    double maxMillis;
};

const Goal GOALS[] = {
    {"RegenerateWalls (with lighting)", "BM_RegenerateWalls", "BM_RegenerateWallsLiteral", 100, 2},
    {"RefreshEdgeFlags", "BM_RefreshEdgeFlags", "BM_RefreshEdgeFlagsLiteral", 100, 2},
    {"ExportPsx with sets (building)", "BM_BuildPsxExport", "BM_BuildPsxExportLiteral", 20, 16},
    {"ExportPsx with sets, files written", "BM_ExportPsx", "BM_ExportPsxLiteral", 0, 16},
    {"ComputeVertexLighting", "BM_ComputeVertexLighting", nullptr, 0, 16},
    {"20 x 20 tile drag + regeneration", "BM_AddFloorTileDrag", nullptr, 0, 16},
    {"Up/Dn height step + regeneration", "BM_HeightStepAndRegeneration", nullptr, 0, 16},
    {"DeleteSelectedFloors (one island)", "BM_DeleteSelectedFloors", nullptr, 0, 16},
    {"DeleteSelectedFloors (every floor)", "BM_DeleteAllFloors", nullptr, 0, 16},
    {"SaveMap + LoadMap", "BM_SaveAndLoadMap", nullptr, 0, 16},
    {"PlayStation Look (visible set)", "BM_RenderPsxLook", nullptr, 0, 16},
    {"PlayStation Look (every polygon)", "BM_RenderPsxLookEveryPolygon", nullptr, 0, 16},
    {"Level check (every finding)", "BM_CheckLevel", nullptr, 0, 5},
    {"Level check budget summary", "BM_LevelCheckBudget", nullptr, 0, 2},
    {"Level check, 2000 crowded tiles", "BM_CheckLevelCrowded", nullptr, 0, 5},
    {"Copy of a 20 x 20 block", "BM_CopyBlock", nullptr, 0, 2},
    {"Paste of a 20 x 20 block", "BM_PasteBlock", nullptr, 0, 16},
    {"Move of a 20 x 20 block one tile", "BM_MoveBlock", nullptr, 0, 16},
    {"Rotate of a 20 x 20 block", "BM_RotateBlock", nullptr, 0, 16},
    {"Mirror of a 20 x 20 block", "BM_MirrorBlock", nullptr, 0, 16},
    {"Select Same Texture", "BM_SelectSameTexture", nullptr, 0, 2},
    {"Select Connected", "BM_SelectConnected", nullptr, 0, 2},
    {"Import 256 x 256 picture (8-bit)", "BM_ImportImage", nullptr, 0, 200},
    {"Arrange 128 textures", "BM_ArrangeTextures", nullptr, 0, 50},
    {"Video memory picture, 128 textures", "BM_VramPicture", nullptr, 0, 16},
};

// Times are processor time per run (what the operation costs, whatever else the machine
// is doing); the elapsed time of the indexed version is shown beside it.
void PrintTable(const std::map<std::string, double>& millis, const std::map<std::string, double>& wallMillis) {
    std::printf("\n%-36s %10s %10s %10s %9s   %s\n", "operation (full map)", "ms", "elapsed ms", "literal ms",
                "ratio", "goal");
    for (const Goal& g : GOALS) {
        auto fast = millis.find(g.fast);
        if (fast == millis.end()) continue;
        auto literal = g.literal ? millis.find(g.literal) : millis.end();
        std::string goal = "< " + std::to_string(static_cast<int>(g.maxMillis)) + " ms";
        bool met = fast->second < g.maxMillis;
        if (literal != millis.end()) {
            const double ratio = literal->second / fast->second;
            if (g.minRatio > 0) {
                goal += ", >= " + std::to_string(static_cast<int>(g.minRatio)) + "x";
                met = met && ratio >= g.minRatio;
            }
            std::printf("%-36s %10.3f %10.3f %10.1f %8.0fx   %s %s\n", g.label, fast->second,
                        wallMillis.at(g.fast), literal->second, ratio, goal.c_str(), met ? "met" : "MISSED");
        } else {
            std::printf("%-36s %10.3f %10.3f %10s %9s   %s %s\n", g.label, fast->second, wallMillis.at(g.fast),
                        "-", "-", goal.c_str(), met ? "met" : "MISSED");
        }
    }
}

// The undo table: each command's own time, recording its step (Begin and End; goal:
// < 1 ms and < 10 % of the command), undoing and redoing it (goal: < 16 ms each) and
// the step's memory.
void PrintUndoTable(const RecordingReporter& r) {
    std::printf("\n%-28s %10s %10s %8s %10s %10s %10s   %s\n", "undo (full map)", "command ms", "record ms",
                "of cmd", "undo ms", "redo ms", "step KiB", "goal");
    for (int i = 0; i < UNDO_SCENARIO_COUNT; ++i) {
        const std::string key = UNDO_SCENARIOS[i].key;
        auto find = [&](const std::map<std::string, double>& m, const char* prefix) {
            auto it = m.find(prefix + key);
            return it == m.end() ? -1.0 : it->second;
        };
        const double command = find(r.millis, "BM_UndoCommand_");
        const double record = find(r.recordMillis, "BM_UndoRecorded_");
        const double undo = find(r.millis, "BM_UndoUndo_"), redo = find(r.millis, "BM_UndoRedo_");
        if (command < 0 || record < 0 || undo < 0 || redo < 0) continue;
        const double share = 100.0 * record / command;
        const bool timesMet = record < 1.0 && undo < 16.0 && redo < 16.0;
        std::printf("%-28s %10.3f %10.3f %7.0f%% %10.3f %10.3f %10.1f   %s\n", UNDO_SCENARIOS[i].label,
                    command, record, share, undo, redo, find(r.stepBytes, "BM_UndoRecorded_") / 1024.0,
                    !timesMet ? "MISSED" : share < 10.0 ? "met" : "times met, share MISSED");
    }
}

}  // namespace

int main(int argc, char** argv) {
    SilentHost host;
    SetHost(&host);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter.millis, reporter.wallMillis);
    PrintUndoTable(reporter);
    benchmark::Shutdown();
    return 0;
}
