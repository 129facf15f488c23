// Start-up to the first frame, whole process: `ironleap --headless --frames 1` (offscreen GL
// context, the first scene built and drawn once) and the same with --no-render; and the way a
// replay check or a level process of the bot starts, `--no-render --level 2-14 --frames 40`
// (through the loading scene into the level). `cpu_ms` is the program's own CPU time a run
// (all its threads, from wait4), which a loaded machine disturbs less than the wall time.
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// POSIX leaves the declaration of this variable to the program; it passes the current environment
// on to the child.
extern char** environ;

namespace {

void runOnce(benchmark::State& state, std::vector<std::string> args) {
    std::string binary = IRONLEAP_BINARY;
    std::string save = "/tmp/ironleap-bench-startup";
    args.insert(args.begin(), binary);
    args.push_back("--save");
    args.push_back(save);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    double cpuSeconds = 0;
    long runs = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, binary.c_str(), &io, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start ironleap");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        cpuSeconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        ++runs;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ironleap failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&io);
    if (runs) state.counters["cpu_ms"] = cpuSeconds * 1000 / double(runs);
}

void BM_StartupHeadlessFirstFrame(benchmark::State& state) { runOnce(state, {"--headless", "--frames", "1"}); }
void BM_StartupNoRenderFirstFrame(benchmark::State& state) { runOnce(state, {"--no-render", "--frames", "1"}); }
void BM_StartupNoRenderIntoLevel(benchmark::State& state) {
    runOnce(state, {"--no-render", "--level", "2-14", "--frames", "40"});
}

}  // namespace

BENCHMARK(BM_StartupHeadlessFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_StartupNoRenderFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_StartupNoRenderIntoLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
