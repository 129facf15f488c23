// Traps and the HUD: every trap's frame of behaviour on the trap-richest chapter-1 level (all of
// them, as if the hero shared every screen), the platforms with the fire and laser traps of the
// level that has the most of them (each stepped, and the whole level's frame), and the HUD's
// touch handling plus its per-frame mini-map step with two fingers moving.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"
#include "game/core/Pitfall.h"
#include "game/core/PlatformBase.h"
#include "game/core/SceneFlow.h"
#include "game/core/VisibleRect.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using testsupport::enterLevel;
using testsupport::enterNextLevel;
using testsupport::GameDriver;

namespace {
void BM_EveryTrapOneFrame(benchmark::State& state) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 3);
    if (!layer) {
        state.SkipWithError("no level");
        return;
    }
    Hero* hero = layer->getMyHero();
    hero->maxHp = hero->hp = 1 << 30;
    std::vector<Pitfall*> traps;
    for (auto* list : {&layer->pitfalls, &layer->waters, &layer->hiddenAreas})
        for (auto& p : *list) traps.push_back(p.get());
    for (auto _ : state)
        for (Pitfall* t : traps) t->ai(1.0f / 60);
    state.counters["traps"] = static_cast<double>(traps.size());
}
BENCHMARK(BM_EveryTrapOneFrame)->Unit(benchmark::kMicrosecond);

bool isFireOrLaser(const Pitfall* p) {
    const PitfallType t = p->getMyPitfallType();
    return t == H_Thorns || t == Fire || t == New_Fire || t == Laser;
}

size_t platformsAndFires(GameLayer* l) {
    size_t n = l->platforms.size();
    for (auto& p : l->pitfalls) n += isFireOrLaser(p.get());
    return n;
}

// Into the level with the most platforms and fire and laser traps; its hero cannot be worn down.
GameLayer* enterPlatformRichestLevel(GameDriver& d, benchmark::State& state) {
    std::pair<int, int> best{1, 1};
    size_t most = 0;
    for (int c = 1; c <= 3; ++c)
        for (int l = 1; l <= levelsInChapter(c); ++l)
            if (GameLayer* layer = enterNextLevel(d, c, l); layer && platformsAndFires(layer) > most) {
                most = platformsAndFires(layer);
                best = {c, l};
            }
    GameLayer* layer = enterNextLevel(d, best.first, best.second);
    if (!layer || !layer->getMyHero()) {
        state.SkipWithError("no level");
        return nullptr;
    }
    layer->getMyHero()->maxHp = layer->getMyHero()->hp = 1 << 30;
    state.SetLabel("level " + std::to_string(best.first) + "-" + std::to_string(best.second));
    return layer;
}

// Every platform and every fire and laser trap of that level, one frame each, as if the hero
// shared every screen.
void BM_PlatformsAndFireTrapsOneFrame(benchmark::State& state) {
    GameDriver d;
    GameLayer* layer = enterPlatformRichestLevel(d, state);
    if (!layer) return;
    std::vector<Pitfall*> fires;
    for (auto& p : layer->pitfalls)
        if (isFireOrLaser(p.get())) fires.push_back(p.get());
    for (auto _ : state) {
        for (auto& p : layer->platforms) p->ai(1.0f / 60);
        for (Pitfall* t : fires) t->ai(1.0f / 60);
    }
    state.counters["platforms"] = static_cast<double>(layer->platforms.size());
    state.counters["fires"] = static_cast<double>(fires.size());
}
BENCHMARK(BM_PlatformsAndFireTrapsOneFrame)->Unit(benchmark::kMicrosecond);

// The whole frame of that level (everything but drawing).
void BM_PlatformRichestLevelFrame(benchmark::State& state) {
    GameDriver d;
    GameLayer* layer = enterPlatformRichestLevel(d, state);
    if (!layer) return;
    for (auto _ : state) layer->update(1.0f / 60);
    if (layer->isOver || layer->isPause) state.SkipWithError("the level ended during the run");
}
BENCHMARK(BM_PlatformRichestLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_HudTwoFingersMoveAndUpdate(benchmark::State& state) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 1);
    if (!layer) {
        state.SkipWithError("no level");
        return;
    }
    HudLayer* hud = layer->hud;
    const float w = VisibleRect::getVisibleRect().size.width;
    engine::RefPtr<engine::Touch> a = engine::createAutoreleased<engine::Touch>();
    engine::RefPtr<engine::Touch> b = engine::createAutoreleased<engine::Touch>();
    std::vector<engine::Touch*> both = {a.get(), b.get()};
    int i = 0;
    for (auto _ : state) {
        // Each finger slides across its half's gap and back.
        const float s = (i++ & 1) ? 1.0f : -1.0f;
        a->setTouchInfo(0, {hud->rightArrow->getPositionX() + s * 80, 60});
        b->setTouchInfo(1, {hud->attackButton->getPositionX() + s * 80, 60});
        hud->dealWithTouchBeginAndMove(both);
        hud->update(1.0f / 60);
    }
    hud->dealWithTouchEnd(both);
    benchmark::DoNotOptimize(w);
}
BENCHMARK(BM_HudTwoFingersMoveAndUpdate)->Unit(benchmark::kNanosecond);
}  // namespace
