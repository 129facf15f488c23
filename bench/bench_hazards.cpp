// Traps and the HUD: every trap's frame of behaviour on the trap-richest chapter-1 level (all of
// them, as if the hero shared every screen), and the HUD's touch handling plus its per-frame
// mini-map step with two fingers moving.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"
#include "game/app/VisibleRect.h"
#include "game/hazards/Pitfall.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using testsupport::GameDriver;
using testsupport::enterLevel;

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
