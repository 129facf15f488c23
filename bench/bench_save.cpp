// The save at the end of a level: the real tally (GameLayer::checkAchievements of a won level of
// 1-1 with coins, a chest and the achievement counters) on the real store on disk, with each write
// committed on its own, as the game used to, and as the one transaction it is now.
#include <benchmark/benchmark.h>

#include "game/data/UserData.h"
#include "game/level/GameLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

namespace {

void tally(benchmark::State& state, bool oneTransaction) {
    testsupport::GameDriver d;
    GameLayer* layer = testsupport::enterNextLevel(d, 1, 1);
    if (!layer) {
        state.SkipWithError("no level");
        return;
    }
    layer->isWin = true;
    layer->addCoins(29);
    layer->setGoldChestName("bench_chest");
    for (auto _ : state) {
        if (oneTransaction) {
            UserData::Transaction save;
            layer->checkAchievements();
        } else {
            layer->checkAchievements();
        }
    }
}

void BM_EndOfLevelSaveEachWriteCommitted(benchmark::State& state) { tally(state, false); }
void BM_EndOfLevelSaveOneTransaction(benchmark::State& state) { tally(state, true); }

}  // namespace

BENCHMARK(BM_EndOfLevelSaveEachWriteCommitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndOfLevelSaveOneTransaction)->Unit(benchmark::kMillisecond);
