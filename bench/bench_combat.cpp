// Combat's share of a frame, with heap allocations counted.
//
// BM_CombatLevelUpdate: the level's whole update (hero, enemies, shots, traps, collisions, damage,
// clearing, camera, HUD) on level 1-1 with 20 attacking enemies of the five kinds, each within
// reach of the hero and in its attack, and 60 shots of every kind but the lob in flight high above
// the ground. The skeletons are not stepped here (the director does that), so the attacks hold and
// no shot is fired or ends: every frame does the same work. `allocs_per_frame` must stay 0 (the
// level's sky shower, a decoration that adds sprites every 5 s, is held off).
//
// BM_CombatFramePlayed: the same scene played by whole director frames, so that the attackers go
// through their cycles, shoot, and their shots hit, explode and are cleared; the time is the
// level's update alone, and the allocations are those of the update (new shots and sparks).
//
// BM_BusiestLevelUpdate: the level's update on the real level with the thickest crowd of enemies
// around an attacker, played by whole frames with the hero standing in that crowd.
#include <chrono>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/memory/LevelArena.h"
#include "game/actors/BaseArmature.h"
#include "game/actors/Hero.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/core/SceneFlow.h"
#include "game/level/GameLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

// ---- allocation counting (this program only) -----------------------------------------------------
namespace {
// Heap allocations this thread has made so far (the program's operator new counts them).
long allocationCount() {
    engine::LevelArena::countAllocations(true);
    return static_cast<long>(engine::LevelArena::allocationsOnThisThread());
}
}  // namespace

using engine::Vec2;
using testsupport::GameDriver;

namespace {

constexpr float kDt = 1.0f / 60;

// Level 1-1 with the fixture above; null (benchmark skipped) when the level is not there.
GameLayer* enterCombatFixture(GameDriver& d, benchmark::State& state) {
    GameLayer* layer = testsupport::enterLevel(d, 1, 1);
    Hero* hero = layer ? layer->getMyHero() : nullptr;
    if (!hero || !d.stepUntil([&] { return hero->isOnGround; }, 300)) {
        state.SkipWithError("no level");
        return nullptr;
    }
    d.step(5);
    // It cannot be worn down, and no contact adds a damage label (the level's feedback, not combat).
    hero->maxHp = hero->hp = 1 << 30;
    hero->isInvincible = true;
    const Vec2 h = hero->getPosition();
    struct Kind {
        BaseArmatureType type;
        GameObjectAIType ai;
        Vec2 offset, speed;
    } kinds[] = {
        {Robot_Warrior, Enemy_Ai_Idle_Far_Attack, {120, 0}, {}},
        {Robot_Warrior, Enemy_Ai_Patrol_And_Far_Attack, {160, 0}, {60, 0}},
        {Ogre, Enemy_Ai_Idle_Near_Attack, {60, 20}, {}},
        {Ogre, Enemy_Ai_Patrol_And_Near_Attack, {80, 0}, {50, 0}},
        {Bomber, Enemy_Ai_Fly_And_Follow_Far_Attack, {40, 120}, {100, 0}},
    };
    for (int i = 0; i < 20; ++i) {
        const Kind& k = kinds[i % 5];
        const Vec2 at = h + k.offset + Vec2(8.0f * (i / 5), 0);
        layer->addEnemy(k.type, k.ai, 1 << 20, 400, 0.1f, at, at - Vec2(100, 0), at + Vec2(300, 0), k.speed,
                        Direction_Left);
        layer->enemies.back()->setPosition(at);
    }
    // Shots drifting so slowly that none gets anywhere during a run, half of them tested against
    // the tiles.
    const ProjectileType types[] = {Projectile_Bullet, Projectile_Spider_Shot, Projectile_Bomber_Bomb,
                                    Projectile_Computer_Missile, Projectile_Sneak_Attack};
    for (int i = 0; i < 60; ++i)
        layer->addProjectile(Computer, types[i % 5], h + Vec2(-60.0f + 12 * i, 260.0f + 3 * (i % 7)),
                             Vec2(i % 2 ? 0.01f : -0.01f, 0.005f), i % 2 == 0);
    // Into their attacks (the first frames also warm every lazily built cache).
    for (int i = 0; i < 30; ++i) layer->update(kDt);
    state.counters["enemies"] = static_cast<double>(layer->enemies.size());
    state.counters["projectiles"] = static_cast<double>(layer->projectiles.size());
    return layer;
}

void BM_CombatLevelUpdate(benchmark::State& state) {
    GameDriver d;
    GameLayer* layer = enterCombatFixture(d, state);
    if (!layer) return;
    long frames = 0;
    const long before = allocationCount();
    for (auto _ : state) {
        // The sky shower every 5 s is the level's decoration (new sprites), not combat: held off.
        layer->meteorTimer = 0;
        layer->update(kDt);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocationCount() - before) / frames;
    int attacking = 0;
    for (auto& e : layer->enemies) attacking += e->getActionState() == State_Attack;
    state.counters["attacking"] = attacking;
    if (layer->projectiles.size() != 60) state.SkipWithError("shots ended during the run");
    if (layer->isOver) state.SkipWithError("the level ended during the run");
}
BENCHMARK(BM_CombatLevelUpdate)->Unit(benchmark::kMicrosecond);

// Whole frames, timing only the level's update inside each.
template <class Step>
void timeLevelUpdates(benchmark::State& state, GameDriver& d, GameLayer* layer, Step&& between) {
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        layer->isPause = true;  // the director's frame, minus the level's own update
        d.director()->step(kDt);
        layer->isPause = false;
        between();
        const long a0 = allocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        layer->update(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        allocs += allocationCount() - a0;
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    if (layer->isOver) state.SkipWithError("the level ended during the run");
}

void BM_CombatFramePlayed(benchmark::State& state) {
    GameDriver d;
    GameLayer* layer = enterCombatFixture(d, state);
    if (!layer) return;
    size_t most = 0;
    timeLevelUpdates(state, d, layer, [&] { most = std::max(most, layer->projectiles.size()); });
    state.counters["projectiles_most"] = static_cast<double>(most);
}
BENCHMARK(BM_CombatFramePlayed)->UseManualTime()->Unit(benchmark::kMicrosecond);

bool attacks(const BaseArmature* e) {
    switch (e->myGameObjectAIType) {
    case Enemy_Ai_Idle_Far_Attack:
    case Enemy_Ai_Patrol_And_Far_Attack:
    case Enemy_Ai_Idle_Near_Attack:
    case Enemy_Ai_Patrol_And_Near_Attack:
    case Enemy_Ai_Fly_And_Follow_Far_Attack: return true;
    default: return false;
    }
}
// Enemies that put shots in the air weigh double: each adds its projectiles to the crowd.
bool shoots(const BaseArmature* e) {
    const GameObjectAIType ai = e->myGameObjectAIType;
    return ai == Enemy_Ai_Idle_Far_Attack || ai == Enemy_Ai_Patrol_And_Far_Attack ||
           ai == Enemy_Ai_Fly_And_Follow_Far_Attack || e->myBaseArmatureType == Sneak_Attack;
}

// The real level with the thickest crowd: the most enemies (shooters counted twice) within one
// screen of an attacking enemy, and that enemy's position. Found once (the benchmark function runs several times).
struct Crowd {
    int chapter = 0, level = 0, size = -1;
    Vec2 at;
};
const Crowd& busiestCrowd(GameDriver& d) {
    static Crowd best;
    if (best.chapter) return best;
    for (int c = 1; c <= 3; ++c)
        for (int l = 1; l <= levelsInChapter(c); ++l) {
            GameLayer* g = testsupport::enterNextLevel(d, c, l);
            if (!g) continue;
            for (auto& e : g->enemies) {
                if (!attacks(e.get())) continue;
                int n = 0;
                for (auto& o : g->enemies)
                    if (g->isInSameScreen(e.get(), o.get())) n += shoots(o.get()) ? 2 : 1;
                if (n > best.size) best = {c, l, n, e->getPosition()};
            }
        }
    return best;
}

void BM_BusiestLevelUpdate(benchmark::State& state) {
    GameDriver d;
    const Crowd& crowd = busiestCrowd(d);
    GameLayer* layer = crowd.chapter ? testsupport::enterNextLevel(d, crowd.chapter, crowd.level) : nullptr;
    Hero* hero = layer ? layer->getMyHero() : nullptr;
    if (!hero) {
        state.SkipWithError("no level");
        return;
    }
    // The hero, unhurtable, drops in beside that attacker, so that every enemy around attacks it.
    hero->maxHp = hero->hp = 1 << 30;
    hero->isInvincible = true;
    hero->setPosition(crowd.at + Vec2(-60, 40));
    d.step(60);
    state.SetLabel("level " + std::to_string(crowd.chapter) + "-" + std::to_string(crowd.level));
    size_t shots = 0;
    timeLevelUpdates(state, d, layer, [&] { shots = std::max(shots, layer->projectiles.size()); });
    int near = 0;
    for (auto& e : layer->enemies) near += layer->isInSameScreen(hero, e.get());
    state.counters["enemies"] = static_cast<double>(layer->enemies.size());
    state.counters["enemies_on_screen"] = near;
    state.counters["projectiles_most"] = static_cast<double>(shots);
}
BENCHMARK(BM_BusiestLevelUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
