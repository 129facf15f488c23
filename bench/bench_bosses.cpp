// The station computer's fight at its busiest, on level 3-16: the boss on its lift, every row of
// its wave table out at once (26 guards on the three floors), and the hero, unhurtable, standing
// on floor 1 within its reach, so that it keeps firing missiles at him and riding its lift.
// Guards that blow themselves up or fall are called in again between frames, outside the timing.
//
// BM_ComputerLevelUpdate: the level's update alone, inside whole director frames.
// BM_ComputerWholeFrame: the whole headless frame with the null renderer (the scene still visited,
// as in the tests that count draw calls).
// BM_ComputerNoRenderFrame: the whole frame as --no-render and the level bot run it, nothing drawn.
// BM_ComputerSnapshotCapture / BM_ComputerSnapshotRestore: a snapshot of the hall in that state (the
// game in the level arena) taken, or brought back after a frame played on; `bytes` is its size.
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "engine/memory/LevelArena.h"
#include "engine/memory/MemorySnapshot.h"
#include "game/actors/Hero.h"
#include "game/actors/bosses/EnemyBossComputer.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/core/PlatformBase.h"
#include "game/level/GameLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Vec2;
using testsupport::GameDriver;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr size_t kFullHall = 27;  // the boss and two guards for each of the 13 calls of its table

struct Hall {
    GameLayer* layer = nullptr;
    EnemyBossComputer* boss = nullptr;
    Hero* hero = nullptr;
    Vec2 post;

    // Calls in rows until the hall is full again.
    void refill() {
        for (int i = 0; i < EnemyBossComputer::kWaveRows && layer->enemies.size() < kFullHall; ++i) {
            const float stood = boss->spawnTimer;
            boss->spawnTimer = static_cast<float>(EnemyBossComputer::times[boss->spawnIndex]);
            boss->addEnemy(kDt);
            boss->spawnTimer = stood;
        }
    }
    void holdHero() {
        hero->setPosition(post);
        hero->nextPosition = hero->lastPosition = post;
        hero->velocity = Vec2();
    }
};

bool enterHall(GameDriver& d, Hall& h, benchmark::State& state) {
    h.layer = testsupport::enterLevel(d, 3, 16);
    h.hero = h.layer ? h.layer->getMyHero() : nullptr;
    for (auto& e : h.layer ? h.layer->enemies : decltype(h.layer->enemies){})
        if (auto* b = dynamic_cast<EnemyBossComputer*>(e.get())) h.boss = b;
    if (!h.hero || !h.boss) {
        state.SkipWithError("no computer boss on 3-16");
        return false;
    }
    // The corridor's own enemies leave; the hall fills with the boss's guards.
    for (auto& e : h.layer->enemies)
        if (e.get() != h.boss) e->hp = -100;
    d.step(2);
    h.hero->maxHp = h.hero->hp = 1 << 30;
    h.hero->isInvincible = true;
    d.step();
    const engine::Rect lift = h.boss->platform ? h.boss->platform->getBoundingBox() : engine::Rect();
    h.post = Vec2(lift.getMinX() - 80, h.boss->getPositionY());
    h.refill();
    for (int i = 0; i < 120; ++i) {
        h.holdHero();
        d.step();
    }
    return true;
}

template <class Timed>
void run(benchmark::State& state, Timed&& timed, bool noRender = false) {
    GameDriver::Options options;
    options.noRender = noRender;
    GameDriver d(options);
    Hall h;
    if (!enterHall(d, h, state)) return;
    size_t shots = 0, fewest = 1000;
    long frames = 0;
    for (auto _ : state) {
        h.refill();
        h.holdHero();
        fewest = std::min(fewest, h.layer->enemies.size());
        const double seconds = timed(d, h);
        shots = std::max(shots, h.layer->projectiles.size());
        state.SetIterationTime(seconds);
        ++frames;
    }
    state.counters["enemies_fewest"] = static_cast<double>(fewest);
    state.counters["missiles_most"] = static_cast<double>(shots);
    if (h.layer->isOver) state.SkipWithError("the level ended during the run");
}

void BM_ComputerLevelUpdate(benchmark::State& state) {
    run(state, [](GameDriver& d, Hall& h) {
        h.layer->isPause = true;  // the director's frame, minus the level's own update
        d.director()->step(kDt);
        h.layer->isPause = false;
        const auto t0 = std::chrono::steady_clock::now();
        h.layer->update(kDt);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
}
BENCHMARK(BM_ComputerLevelUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ComputerWholeFrame(benchmark::State& state) {
    run(state, [](GameDriver& d, Hall&) {
        const auto t0 = std::chrono::steady_clock::now();
        d.director()->step(kDt);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
}
BENCHMARK(BM_ComputerWholeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ComputerNoRenderFrame(benchmark::State& state) {
    run(
        state,
        [](GameDriver& d, Hall&) {
        const auto t0 = std::chrono::steady_clock::now();
        d.director()->step(kDt);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        },
        true);
}
BENCHMARK(BM_ComputerNoRenderFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The hall as the practice rewind and the level bot see it: everything in the level arena, a frame
// played (untimed) before each timed capture or restore.
template <class Timed>
void runSnapshot(benchmark::State& state, Timed&& timed) {
    GameDriver::Options options;
    options.noRender = true;
    options.levelArena = true;
    GameDriver d(options);
    Hall h;
    {
        engine::LevelArenaScope arena;
        if (!enterHall(d, h, state)) return;
    }
    engine::MemorySnapshot snapshot;
    snapshot.capture();
    size_t bytes = 0;
    for (auto _ : state) {
        {
            engine::LevelArenaScope arena;
            h.refill();
            h.holdHero();
        }
        d.step();
        state.SetIterationTime(timed(snapshot));
        bytes = snapshot.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["arena_live"] = static_cast<double>(engine::LevelArena::liveBytes());
}

void BM_ComputerSnapshotCapture(benchmark::State& state) {
    runSnapshot(state, [](engine::MemorySnapshot& s) {
        const auto t0 = std::chrono::steady_clock::now();
        s.capture();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
}
BENCHMARK(BM_ComputerSnapshotCapture)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ComputerSnapshotRestore(benchmark::State& state) {
    runSnapshot(state, [](engine::MemorySnapshot& s) {
        const auto t0 = std::chrono::steady_clock::now();
        s.restore();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
}
BENCHMARK(BM_ComputerSnapshotRestore)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
