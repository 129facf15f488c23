// The level designer's loop: linting every shipped level map (what `ironleap --lint` adds to the
// format check), and rebuilding a running level from its map file in place (what --watch does
// after a save).
#include <string>

#include <benchmark/benchmark.h>

#include "devtools/lint/LevelLint.h"
#include "game/level/GameLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

namespace {

void BM_LintAllLevelMaps(benchmark::State& state) {
    testsupport::GameDriver d;  // the search paths and names.plist, as the program has them
    std::vector<std::string> maps;
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int level = 1; level <= (chapter == 3 ? 16 : 17); ++level)
            maps.push_back(std::string(IRONLEAP_DEFAULT_RES_DIR) + "/maps/c" + std::to_string(chapter) + "_level_" +
                           std::to_string(level) + ".tmx");
    for (auto _ : state) {
        size_t problems = 0;
        for (const std::string& m : maps) problems += LevelLint::lintMap(m, m).size();
        benchmark::DoNotOptimize(problems);
    }
    state.counters["maps"] = static_cast<double>(maps.size());
}
BENCHMARK(BM_LintAllLevelMaps)->Unit(benchmark::kMillisecond);

void BM_ReloadRunningLevel(benchmark::State& state) {
    testsupport::GameDriver d;
    GameLayer* layer = testsupport::enterLevel(d, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!layer) {
        state.SkipWithError("the level did not start");
        return;
    }
    d.step(10);
    for (auto _ : state) {
        if (!layer->reloadMap()) state.SkipWithError("reload failed");
        d.step(1);
    }
}
BENCHMARK(BM_ReloadRunningLevel)->Args({1, 3})->Args({3, 16})->Unit(benchmark::kMillisecond);

}  // namespace
