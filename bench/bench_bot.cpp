// The level bot's raw speed: level frames per second on one core with nothing drawn, as the bot's
// level processes step them (the hero running and jumping through the level, enemies and traps
// live), on a chapter-1 level and on the two busiest levels of the later chapters.
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "game/actors/Hero.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using testsupport::enterLevel;
using testsupport::enterNextLevel;
using testsupport::GameDriver;

namespace {

void BM_LevelFramesPerSecond(benchmark::State& state) {
    const int chapter = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
    GameDriver::Options options;
    options.noRender = true;  // as the bot's level processes run: nothing drawn
    GameDriver d(options);
    GameLayer* layer = enterLevel(d, chapter, level);
    if (!layer || !layer->hud || !layer->getMyHero()) {
        state.SkipWithError("no level");
        return;
    }
    layer->getMyHero()->maxHp = layer->getMyHero()->hp = 1 << 30;  // no death by hits
    layer->hud->pressControl(HudLayer::Control::Right);
    long frames = 0;
    for (auto _ : state) {
        // A jump every second, as the bot's runs do, so the hero keeps moving over obstacles.
        if (frames % 60 == 0) layer->hud->pressControl(HudLayer::Control::Jump);
        if (frames % 60 == 30) layer->hud->releaseControl(HudLayer::Control::Jump);
        d.step();
        ++frames;
        // A fall into a pit ends the level whatever the hit points: start over.
        if (!gameLayer || gameLayer->isOver || gameLayer != layer) {
            state.PauseTiming();
            layer = enterNextLevel(d, chapter, level);
            if (!layer || !layer->hud || !layer->getMyHero()) {
                state.SkipWithError("the level did not come back");
                break;
            }
            layer->getMyHero()->maxHp = layer->getMyHero()->hp = 1 << 30;
            layer->hud->pressControl(HudLayer::Control::Right);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(frames);  // items = level frames
    state.SetLabel("level " + std::to_string(chapter) + "-" + std::to_string(level));
}
BENCHMARK(BM_LevelFramesPerSecond)->Args({1, 5})->Args({2, 14})->Args({3, 13})->Iterations(3000);

}  // namespace
