// bench_main.cpp — runs the benchmarks and prints the table of speed-ups over the
// plain-scan reference versions and the time of every user operation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/host.h"
#include "bench/sight_levels.h"
#include "bench/undo_bench.h"
#include "document/edge_flags.h"
#include "document/map_document.h"
#include "export/pvs.h"
#include "export/pvs_sight.h"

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
    std::map<std::string, double> processMillis; // processor time of all threads of a run
    std::map<std::string, double> elapsedMillis; // elapsed time of a child process's run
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
            auto process = run.counters.find("process_cpu_ms");
            if (process != run.counters.end()) processMillis[name] = process->second;
            auto elapsed = run.counters.find("elapsed_ms");
            if (elapsed != run.counters.end()) elapsedMillis[name] = elapsed->second;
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
    {"RegenerateWalls, all walls moved", "BM_RegenerateWallsRaised", "BM_RegenerateWallsRaisedLiteral", 100,
     2},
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
    {"Fix all of 500 duplicate tiles", "BM_FixAll500DuplicateTiles", nullptr, 0, 1000},
    {"Copy of a 20 x 20 block", "BM_CopyBlock", nullptr, 0, 2},
    {"Paste of a 20 x 20 block", "BM_PasteBlock", nullptr, 0, 16},
    {"Move of a 20 x 20 block one tile", "BM_MoveBlock", nullptr, 0, 16},
    {"Rotate of a 20 x 20 block", "BM_RotateBlock", nullptr, 0, 16},
    {"Mirror of a 20 x 20 block", "BM_MirrorBlock", nullptr, 0, 16},
    {"Ramp over a 20 x 20 block", "BM_RampBlock", nullptr, 0, 16},
    {"Stairs over a 20 x 20 block", "BM_StairsBlock", nullptr, 0, 16},
    {"Smooth over a 20 x 20 block", "BM_SmoothBlock", nullptr, 0, 16},
    {"Select Same Texture", "BM_SelectSameTexture", nullptr, 0, 2},
    {"Select Connected", "BM_SelectConnected", nullptr, 0, 2},
    {"Import 256 x 256 picture (8-bit)", "BM_ImportImage", nullptr, 0, 100},
    {"Import 256 x 256, depth suggested", "BM_ImportImageSuggestedDepth", nullptr, 0, 200},
    {"Arrange 128 textures", "BM_ArrangeTextures", nullptr, 0, 50},
    {"Video memory picture, 128 textures", "BM_VramPicture", nullptr, 0, 16},
    {"Span Texture, 500 floors 2 x 2", "BM_SpanFloorsEveryTwoByTwo", nullptr, 0, 2},
    {"Span Texture, 500 walls in runs", "BM_SpanWallRuns", nullptr, 0, 2},
    {"Fit to Wall Stack, 500 walls", "BM_FitWallStacksAcrossRuns", nullptr, 0, 2},
    {"Span Texture step, 500 walls", "BM_SpanWallRunsAsAStep", nullptr, 0, 2},
    {"Span Texture step, 500 floors", "BM_SpanFloorsTurnedAsAStep", nullptr, 0, 2},
    {"Select Wall Run, every wall", "BM_SelectWallRun", nullptr, 0, 16},
    {"Walk step (floor, walls, map check)", "BM_WalkStep", nullptr, 0, 0.1},
};

// Times are processor time per run (what the operation costs, whatever else the machine
// is doing; every thread's for the benchmarks that measure the whole process, such as
// the picture imports, whose colour library may use threads); the elapsed time of the
// indexed version is shown beside it.
void PrintTable(const std::map<std::string, double>& millis, const std::map<std::string, double>& wallMillis) {
    std::printf("\n%-36s %10s %10s %10s %9s   %s\n", "operation (full map)", "ms", "elapsed ms", "literal ms",
                "ratio", "goal");
    for (const Goal& g : GOALS) {
        auto fast = millis.find(g.fast);
        if (fast == millis.end()) continue;
        auto literal = g.literal ? millis.find(g.literal) : millis.end();
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", g.maxMillis); // 0.1 stays 0.1
        std::string goal = "< " + std::string(limit) + " ms";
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

// The undo table: each command's own time, recording its step after another step
// (Begin and End; goal: < 1 ms and < 10 % of the command) and as the first command of
// the history (goal: < 1 ms), undoing and redoing it (goal: < 16 ms each) and the
// step's memory.
void PrintUndoTable(const RecordingReporter& r) {
    std::printf("\n%-28s %10s %10s %8s %10s %10s %10s %10s   %s\n", "undo (full map)", "command ms", "record ms",
                "of cmd", "first ms", "undo ms", "redo ms", "step KiB", "goal");
    for (int i = 0; i < UNDO_SCENARIO_COUNT; ++i) {
        const std::string key = UNDO_SCENARIOS[i].key;
        auto find = [&](const std::map<std::string, double>& m, const char* prefix) {
            auto it = m.find(prefix + key);
            return it == m.end() ? -1.0 : it->second;
        };
        const double command = find(r.millis, "BM_UndoCommand_");
        const double record = find(r.recordMillis, "BM_UndoRecorded_");
        const double first = find(r.recordMillis, "BM_UndoRecordedFirst_");
        const double undo = find(r.millis, "BM_UndoUndo_"), redo = find(r.millis, "BM_UndoRedo_");
        if (command < 0 || record < 0 || first < 0 || undo < 0 || redo < 0) continue;
        const double share = 100.0 * record / command;
        const bool timesMet = record < 1.0 && first < 1.0 && undo < 16.0 && redo < 16.0;
        std::printf("%-28s %10.3f %10.3f %7.0f%% %10.3f %10.3f %10.3f %10.1f   %s\n", UNDO_SCENARIOS[i].label,
                    command, record, share, first, undo, redo, find(r.stepBytes, "BM_UndoRecorded_") / 1024.0,
                    !timesMet ? "MISSED" : share < 10.0 ? "met" : "times met, share MISSED");
    }
}

// The visible sets in sight of the 2000-floor halls: elapsed time on all cores, the
// processor time of all threads, and that time spread over two cores (the elapsed time
// on two cores with nothing else running, which the goal of < 3 s is about: on the
// shared development machine the elapsed time mostly measures the other work); the
// same on one thread and with the thorough sampling.
void PrintSightTable(const RecordingReporter& r) {
    struct Row {
        const char* label;
        const char* name;
        double goalMillis; // 0: reported only
    } rows[] = {
        {"sets in sight, all cores", "BM_SightSets", 3000},
        {"sets in sight, one thread", "BM_SightSetsOneThread", 0},
        {"sets in sight, thorough", "BM_SightSetsThorough", 0},
    };
    std::printf("\n%-36s %10s %14s %12s   %s\n", "visible sets (2000 floors)", "elapsed ms", "processor ms",
                "on 2 cores", "goal");
    for (const Row& row : rows) {
        auto wall = r.wallMillis.find(row.name);
        auto process = r.processMillis.find(row.name);
        if (wall == r.wallMillis.end() || process == r.processMillis.end()) continue;
        const double twoCores = process->second / 2;
        std::string goal = "-";
        if (row.goalMillis > 0)
            goal = "< " + std::to_string(static_cast<int>(row.goalMillis)) + " ms on 2 cores " +
                   (twoCores < row.goalMillis ? "met" : "MISSED");
        std::printf("%-36s %10.0f %14.0f %12.0f   %s\n", row.label, wall->second, process->second, twoCores,
                    goal.c_str());
    }
}

// Places, mean set and share of floors cut at PVS_MAX_VISIBLE of one builder's sets, from
// each floor's set size.
struct SetFigures {
    long places = 0;
    double mean = 0, cutShare = 0;
};
SetFigures Figures(const std::vector<int>& sizes) {
    SetFigures f;
    int cut = 0;
    for (int n : sizes) {
        f.places += n;
        cut += n > PVS_MAX_VISIBLE;
    }
    if (!sizes.empty()) {
        f.mean = static_cast<double>(f.places) / static_cast<double>(sizes.size());
        f.cutShare = 100.0 * cut / static_cast<double>(sizes.size());
    }
    return f;
}

// The nearby sets against the sets in sight on the generated levels (docs/visible-sets.md).
void PrintSetsByBuilder() {
    struct Level {
        const char* label;
        void (*build)();
    } levels[] = {
        {"maze 25 x 25, 256", [] { BuildMazeLevel(25, 1, false); }},
        {"maze 31 x 31", [] { BuildMazeLevel(31); }},
        {"halls 40 x 50", [] { BuildHallsLevel(); }},
    };
    std::printf("\n%-18s %7s %8s %7s %8s %7s %8s %7s %6s\n", "level", "floors", "nearby", "mean", "cut",
                "sight", "mean", "cut", "ratio");
    for (const Level& level : levels) {
        level.build();
        std::vector<int> nearby, sight;
        std::vector<uint16_t> run(static_cast<size_t>(doc.numFloors + doc.numWalls));
        for (int f = 0; f < doc.numFloors; f++)
            nearby.push_back(PvsGatherSet(doc.vertices[doc.floors[f].vertexIndex[0]], run.data(),
                                          static_cast<int>(run.size())));
        PvsSightSets sets;
        BuildSightSets(PvsSightOptions(), sets);
        for (int f = 0; f < doc.numFloors; f++)
            sight.push_back(sets.Count(f));
        const SetFigures a = Figures(nearby), b = Figures(sight);
        std::printf("%-18s %7d %8ld %7.0f %7.0f%% %7ld %8.0f %6.0f%% %6.2f\n", level.label, doc.numFloors,
                    a.places, a.mean, a.cutShare, b.places, b.mean, b.cutShare,
                    a.places ? static_cast<double>(b.places) / static_cast<double>(a.places) : 0.0);
    }
}

}  // namespace

// mapedit-cli as a pipeline runs it, on the full map: each run a whole process, its
// processor time (every thread) and its elapsed time.
void PrintCliTable(const RecordingReporter& r) {
    struct Row {
        const char* label;
        const char* name;
        double goalMillis;
    } rows[] = {
        {"render --view psx", "BM_CliRenderPsx", 100},
        {"render --view plan --size 1024", "BM_CliRenderPlan", 300},
        {"dump", "BM_CliDump", 100},
        {"apply of 1000 edits", "BM_CliApply1000", 1000},
    };
    std::printf("\n%-36s %14s %12s   %s\n", "mapedit-cli (full map, whole process)", "processor ms", "elapsed ms",
                "goal");
    for (const Row& row : rows) {
        auto cpu = r.processMillis.find(row.name);
        auto wall = r.elapsedMillis.find(row.name);
        if (cpu == r.processMillis.end() || wall == r.elapsedMillis.end()) continue;
        std::printf("%-36s %14.1f %12.1f   < %d ms %s\n", row.label, cpu->second, wall->second,
                    static_cast<int>(row.goalMillis), wall->second < row.goalMillis ? "met" : "MISSED");
    }
}

int main(int argc, char** argv) {
    SilentHost host;
    SetHost(&host);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter.millis, reporter.wallMillis);
    PrintUndoTable(reporter);
    PrintSightTable(reporter);
    PrintCliTable(reporter);
    if (reporter.wallMillis.count("BM_SightSets")) PrintSetsByBuilder();
    benchmark::Shutdown();
    return 0;
}
