// The level world's share of a frame on real baked levels: the hero's tile collision pass (the
// level runs it once a frame, more in sub-steps), a rushing enemy's pass and a projectile's hit
// test, with bodies that really walk, jump and fall through the level.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/resource/FileUtils.h"
#include "game/world/GameMap.h"

using engine::Vec2;

namespace {

struct Level {
    engine::RefPtr<GameMap> map;
    Vec2 born;
};

Level load(const std::string& file) {
    Level l;
    l.map = GameMap::create();
    l.map->addMap(file);
    l.map->initGame();
    l.map->onSpawn = [&l](const GameMap::SpawnCall& c) {
        if (c.call == "addBornPos") l.born = c.position;
    };
    l.map->loadDatas();
    l.map->onSpawn = nullptr;
    return l;
}

TileBody startBody(const Level& l, bool hero) {
    TileBody b;
    b.position = b.nextPosition = l.born + Vec2(20, 40);
    b.boxOffset = Vec2(-20, 0);
    b.boxSize = engine::Size(40, 80);
    b.isHero = hero;
    b.isSteering = true;
    return b;
}

// One frame of a body that runs right at the hero's speed, jumps when a wall stops it, and starts
// again from the marker at the end of the map.
void stepRunner(const Level& l, TileBody& b, bool hero) {
    const float dt = 1.0f / 60;
    if (b.position.x > l.map->getMapWidth() - 100) b = startBody(l, hero);
    b.velocity.x = 340;
    b.velocity.y -= 2000 * dt;
    if (b.velocity.y < -1500) b.velocity.y = -1500;
    b.nextPosition = b.position + b.velocity * dt;
}

void playerPass(benchmark::State& state, const char* file) {
    Level l = load(file);
    TileBody b = startBody(l, true);
    float lastX = b.position.x;
    for (auto _ : state) {
        stepRunner(l, b, true);
        if (b.isOnGround && b.position.x - lastX < 1) b.velocity.y = 950;  // blocked: jump
        lastX = b.position.x;
        b.isOnGround = false;
        l.map->resolvePlayer(b);
        benchmark::DoNotOptimize(b.position);
    }
}

void BM_PlayerPass_c1_level_3(benchmark::State& state) { playerPass(state, "maps/c1_level_3.tmx"); }
void BM_PlayerPass_c2_level_9(benchmark::State& state) { playerPass(state, "maps/c2_level_9.tmx"); }
void BM_PlayerPass_c3_level_16(benchmark::State& state) { playerPass(state, "maps/c3_level_16.tmx"); }
BENCHMARK(BM_PlayerPass_c1_level_3);
BENCHMARK(BM_PlayerPass_c2_level_9);
BENCHMARK(BM_PlayerPass_c3_level_16);

// The level's collision step for a long frame: three sub-steps of the hero, each one pass.
void BM_PlayerPassThreeSubSteps(benchmark::State& state) {
    Level l = load("maps/c1_level_3.tmx");
    TileBody b = startBody(l, true);
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            stepRunner(l, b, true);
            l.map->resolvePlayer(b);
        }
        benchmark::DoNotOptimize(b.position);
    }
}
BENCHMARK(BM_PlayerPassThreeSubSteps);

void BM_EnemyPass(benchmark::State& state) {
    Level l = load("maps/c1_level_3.tmx");
    TileBody e = startBody(l, false);
    for (auto _ : state) {
        stepRunner(l, e, false);
        l.map->resolveEnemy(e);
        benchmark::DoNotOptimize(e.position);
    }
}
BENCHMARK(BM_EnemyPass);

void BM_BulletHitTest(benchmark::State& state) {
    Level l = load("maps/c1_level_3.tmx");
    float x = 100;
    for (auto _ : state) {
        x = x > l.map->getMapWidth() - 100 ? 100 : x + 7;
        benchmark::DoNotOptimize(l.map->hitsTiles(engine::Rect(x, 200, 24, 12), Vec2(x + 12, 206)));
    }
}
BENCHMARK(BM_BulletHitTest);

}  // namespace
