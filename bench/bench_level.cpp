// The level scene: one frame of its update (everything but drawing) on the busiest chapter-1
// level, its set-up with warm caches (map, spawning, skeletons), and the draw calls of a frame
// in a typical view.
#include <benchmark/benchmark.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/actors/Hero.h"
#include "game/core/SceneFlow.h"
#include "game/level/GameLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using testsupport::enterNextLevel;
using testsupport::GameDriver;

namespace {
constexpr int kChapter = 1;

// Enemies weigh most: each steps a skeleton and tests the hero every frame.
size_t objectCount(GameLayer* l) { return l->enemies.size() * 10 + l->pitfalls.size() + l->propers.size(); }

// The level with the most live objects among those the game builds so far.
std::pair<int, int> busiestLevel(GameDriver& d) {
    std::pair<int, int> best{1, 1};
    size_t most = 0;
    for (int c = 1; c <= 3; ++c)
        for (int l = 1; l <= levelsInChapter(c); ++l)
            if (GameLayer* layer = enterNextLevel(d, c, l); layer && objectCount(layer) > most) {
                most = objectCount(layer);
                best = {c, l};
            }
    return best;
}

// In the busiest level, labelled with its number. The hero stands at the start and cannot be worn
// down, so every frame does the full work (enemies patrol, traps on screen think, the hero falls
// onto the ground and stays there). Null, with the benchmark skipped, when there is no level.
GameLayer* enterBusiestLevel(GameDriver& d, benchmark::State& state) {
    auto [chapter, level] = busiestLevel(d);
    GameLayer* layer = enterNextLevel(d, chapter, level);
    if (!layer || !layer->getMyHero()) {
        state.SkipWithError("no level");
        return nullptr;
    }
    Hero* hero = layer->getMyHero();
    hero->maxHp = hero->hp = 1 << 30;
    state.SetLabel("level " + std::to_string(chapter) + "-" + std::to_string(level));
    return layer;
}

void BM_LevelFrameUpdate(benchmark::State& state) {
    GameDriver d;
    GameLayer* layer = enterBusiestLevel(d, state);
    if (!layer) return;
    for (auto _ : state) layer->update(1.0f / 60);
    if (layer->isOver || layer->isPause) state.SkipWithError("the level ended during the run");
    state.counters["enemies"] = static_cast<double>(layer->enemies.size());
    state.counters["traps"] = static_cast<double>(layer->pitfalls.size());
    state.counters["pickups"] = static_cast<double>(layer->propers.size());
}
BENCHMARK(BM_LevelFrameUpdate)->Unit(benchmark::kMicrosecond);

// The whole frame of the busiest level under the null renderer: the level's update plus the
// scheduler, the actions, the skeletons and the scene visit (what a --no-render run costs).
void BM_LevelFrameNoRender(benchmark::State& state) {
    GameDriver d;
    GameLayer* layer = enterBusiestLevel(d, state);
    if (!layer) return;
    for (auto _ : state) d.director()->step(1.0f / 60);
    if (layer->isOver || layer->isPause) state.SkipWithError("the level ended during the run");
}
BENCHMARK(BM_LevelFrameNoRender)->Unit(benchmark::kMicrosecond);

void BM_LevelSetUpWarm(benchmark::State& state) {
    GameDriver d;
    if (!enterNextLevel(d, kChapter, 1)) {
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
    GameLayer* layer = enterNextLevel(d, kChapter, 1);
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
