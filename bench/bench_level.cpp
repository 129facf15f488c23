// The level scene: one frame of its update (everything but drawing) on the busiest chapter-1
// level, its set-up with warm caches (map, spawning, skeletons), and the draw calls of a frame
// in a typical view.
#include <benchmark/benchmark.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/actors/Hero.h"
#include "game/app/SceneFlow.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "support/GameDriver.h"

using testsupport::GameDriver;

namespace {
constexpr int kChapter = 1, kBusiestLevel = 16;

GameLayer* enter(GameDriver& d, int chapter, int level) {
    LevelSession::reset();
    LevelSession::startLevel(chapter, level);
    d.stepUntil([] { return gameLayer != nullptr; }, 600);
    return gameLayer;
}

void BM_LevelFrameUpdate(benchmark::State& state) {
    GameDriver d;
    GameLayer* layer = enter(d, kChapter, kBusiestLevel);
    if (!layer || !layer->getMyHero()) {
        state.SkipWithError("no level");
        return;
    }
    // The hero runs right and cannot die, so every frame does the full work.
    Hero* hero = layer->getMyHero();
    hero->maxHp = hero->hp = 1 << 30;
    hero->isMoveRight = true;
    for (auto _ : state) layer->update(1.0f / 60);
    state.counters["enemies"] = static_cast<double>(layer->enemies.size());
    state.counters["traps"] = static_cast<double>(layer->pitfalls.size());
    state.counters["pickups"] = static_cast<double>(layer->propers.size());
}
BENCHMARK(BM_LevelFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_LevelSetUpWarm(benchmark::State& state) {
    GameDriver d;
    if (!enter(d, kChapter, 1)) {
        state.SkipWithError("no level");
        return;
    }
    for (auto _ : state) {
        engine::RefPtr<engine::Scene> scene = GameLayer::createScene();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene = nullptr;
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelSetUpWarm)->Unit(benchmark::kMillisecond);

void BM_LevelDrawFrame(benchmark::State& state) {
    GameDriver::Options o;
    o.offscreenGL = true;
    o.frame = engine::Size(1136, 640);
    o.design = engine::Size(1136, 640);
    GameDriver d(o);
    GameLayer* layer = enter(d, kChapter, 1);
    if (!layer) {
        state.SkipWithError("no level");
        return;
    }
    d.step(30);
    engine::Renderer* r = d.director()->getRenderer();
    for (auto _ : state) d.director()->drawScene();
    state.counters["draw_calls"] = static_cast<double>(r->getDrawCalls());
    state.counters["commands"] = static_cast<double>(r->getCommandCount());
}
BENCHMARK(BM_LevelDrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
