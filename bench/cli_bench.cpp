// cli_bench.cpp — mapedit-cli run as a build pipeline runs it, on the full map saved to
// a file: render of the console's view and of the plan, dump, and apply of 1000 edits.
// Each run is a whole process: its processor time (all its threads, from the kernel's
// account of the finished child) and its elapsed time are what the table shows.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/full_map.h"
#include "document/map_file.h"
#include "textures/texture_library.h"

extern char** environ;

namespace {

// The full map saved once, with the folder its textures are in and a list of 1000 edits.
struct Files {
    std::string dir, map, textures, ops;
};

const Files& SavedFullMap() {
    static Files files = [] {
        Files f;
        char pattern[] = "/tmp/mapedit-cli-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        f.dir = made ? made : "/tmp";
        BuildFullMap();
        f.textures = TextureDirectory;
        f.map = f.dir + "/full.map";
        SaveMap(f.map.c_str());
        // 1000 edits over the islands: select one, raise it, lower it, 250 times.
        f.ops = f.dir + "/ops.json";
        if (FILE* out = std::fopen(f.ops.c_str(), "w")) {
            std::fputs("[\n", out);
            for (int i = 0; i < 250; ++i) {
                const int x = -28000 + (i % 11) * 5900, z = -28000 + (i / 11 % 11) * 5900;
                std::fprintf(out,
                             "{\"op\": \"select-rect\", \"x0\": %d, \"z0\": %d, \"x1\": %d, \"z1\": %d},\n"
                             "{\"op\": \"raise\"}, {\"op\": \"lower\"}, {\"op\": \"select-none\"}%s\n",
                             x - 100, z - 100, x + 2500, z + 2500, i == 249 ? "" : ",");
            }
            std::fputs("]\n", out);
            std::fclose(out);
        }
        return f;
    }();
    return files;
}

// Runs the tool once; the child's processor time in milliseconds, or -1 when it failed.
double RunTool(const std::vector<std::string>& args, double* elapsedMs) {
    std::vector<std::string> words = {MAPEDIT_CLI};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    *elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The iteration time is the child's processor time; the elapsed time is a counter.
void Measure(benchmark::State& state, const std::vector<std::string>& args) {
    double cpu = 0, elapsed = 0;
    int runs = 0;
    for (auto _ : state) {
        double wall = 0;
        const double used = RunTool(args, &wall);
        if (used < 0) {
            state.SkipWithError("mapedit-cli failed");
            return;
        }
        state.SetIterationTime(used / 1000.0);
        cpu += used, elapsed += wall, ++runs;
    }
    state.counters["process_cpu_ms"] = runs ? cpu / runs : 0;
    state.counters["elapsed_ms"] = runs ? elapsed / runs : 0;
}

void BM_CliRenderPsx(benchmark::State& state) {
    const Files& f = SavedFullMap();
    Measure(state, {"render", f.map, f.dir + "/psx.png", "--textures", f.textures});
}
BENCHMARK(BM_CliRenderPsx)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_CliRenderPlan(benchmark::State& state) {
    const Files& f = SavedFullMap();
    Measure(state, {"render", f.map, f.dir + "/plan.png", "--view", "plan", "--size", "1024", "--textures",
                    f.textures});
}
BENCHMARK(BM_CliRenderPlan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_CliDump(benchmark::State& state) {
    const Files& f = SavedFullMap();
    Measure(state, {"dump", f.map, "--textures", f.textures});
}
BENCHMARK(BM_CliDump)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_CliApply1000(benchmark::State& state) {
    const Files& f = SavedFullMap();
    Measure(state, {"apply", f.map, f.ops, f.dir + "/applied.map", "--textures", f.textures});
}
BENCHMARK(BM_CliApply1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
