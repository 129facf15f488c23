// Start-up to the first frame, whole process: `ironleap --headless --frames 1` (offscreen GL
// context, the first scene built and drawn once) and the same with --no-render.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program; it passes the current environment
// on to the child.
extern char** environ;

namespace {

// Each iteration runs from the spawn to the child's exit. The arguments are taken by value because
// the program name and save path are added to them.
void runOnce(benchmark::State& state, std::vector<std::string> args) {
    std::string binary = IRONLEAP_BINARY;
    std::string save = "/tmp/ironleap-bench-startup";
    args.insert(args.begin(), binary);
    args.push_back("--save");
    args.push_back(save);
    std::vector<char*> argv;
    // These pointers refer into the strings of args, which must not change from here on. The list
    // has to end in null.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    // The child's output is discarded, so it does not mix with the benchmark report.
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, binary.c_str(), &io, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start ironleap");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Leaves by break, not return, so that the file actions are still destroyed below.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ironleap failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&io);
}

void BM_StartupHeadlessFirstFrame(benchmark::State& state) { runOnce(state, {"--headless", "--frames", "1"}); }
void BM_StartupNoRenderFirstFrame(benchmark::State& state) { runOnce(state, {"--no-render", "--frames", "1"}); }

}  // namespace

// The work happens in another process, so wall-clock time is measured instead of this process's
// CPU time.
BENCHMARK(BM_StartupHeadlessFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_StartupNoRenderFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
