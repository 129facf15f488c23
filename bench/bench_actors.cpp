// The actors' own share of a frame: the hero's update and the AI step of 20 enemies of the moving
// kinds (patrolling, following, flying straight, homing, standing), on level 1-1 with its real
// skeletons. Collision, traps and the rest of the level's frame are not included.
#include <vector>

#include <benchmark/benchmark.h>

#include "game/actors/BaseArmature.h"
#include "game/actors/Hero.h"
#include "game/level/GameLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Vec2;
using testsupport::GameDriver;

namespace {

void BM_HeroAndTwentyEnemiesStep(benchmark::State& state) {
    GameDriver d;
    GameLayer* layer = testsupport::enterLevel(d, 1, 1);
    Hero* hero = layer ? layer->getMyHero() : nullptr;
    if (!hero) {
        state.SkipWithError("no level");
        return;
    }
    hero->maxHp = hero->hp = 1 << 30;
    hero->isMoveRight = true;
    // Invincible, so that the homing enemies that reach it do not add a damage label (a new text
    // node) every frame: that is the level's feedback, not the actors' step.
    hero->isInvincible = true;
    struct Kind {
        BaseArmatureType type;
        GameObjectAIType ai;
        Vec2 speed;
    } kinds[] = {
        {Mouse, Enemy_Ai_Patrol, {80, 0}},       {Robot_Warrior, Enemy_Ai_Follow, {60, 0}},
        {Air_Robot, Enemy_Ai_Just_Fly, {90, 0}}, {Air_Robot, Enemy_Ai_Fly_And_Follow, {70, 0}},
        {Ogre, Enemy_Ai_Idle, {0, 0}},
    };
    std::vector<BaseArmature*> added;
    const Vec2 h = hero->getPosition();
    for (int i = 0; i < 20; ++i) {
        const Kind& k = kinds[i % 5];
        const Vec2 a = h + Vec2(100.0f + 40 * i, 60), b = a + Vec2(300, 0);
        if (BaseArmature* e = layer->addEnemy(k.type, k.ai, 1 << 20, 0, 0, a, a, b, k.speed, Direction_Left))
            added.push_back(e);
    }
    const float dt = 1.0f / 60;
    for (auto _ : state) {
        hero->updatePos(dt);
        for (BaseArmature* e : added) e->updatePos(dt);
    }
    state.counters["enemies"] = static_cast<double>(added.size());
}
BENCHMARK(BM_HeroAndTwentyEnemiesStep)->Unit(benchmark::kMicrosecond);

}  // namespace
