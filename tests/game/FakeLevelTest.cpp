// Actors run against a small fake level (tests/support/FakeLevel.h) instead of the level scene:
// the hero's swing and an enemy's touch, with what each kind's row of the table of kinds says
// deciding who is hit and which achievement counts.
#include <gtest/gtest.h>

#include "game/actors/BaseArmature.h"
#include "game/actors/Hero.h"
#include "game/level/GameObjectFactory.h"
#include "support/FakeLevel.h"
#include "support/GameDriver.h"

using engine::Vec2;
using testsupport::FakeLevel;
using testsupport::GameDriver;

namespace {

// A hero at `at`, handed the fake level, with one point of attack.
engine::RefPtr<Hero> heroOn(FakeLevel& level, const Vec2& at) {
    // The level is passed on by address, so tests declare it before the hero: locals are destroyed
    // in reverse order, and the level then outlives its actors. The caller must hold the returned
    // reference.
    engine::RefPtr<Hero> hero = Hero::create(Hero_1);
    hero->setPosition(at);
    // Set together with the position, so the hero has no movement pending when the first update
    // runs.
    hero->nextPosition = at;
    hero->ATTACK = 1;
    hero->setGameContent(&level);
    level.hero = hero.get();
    level.heroBody = hero.get();
    return hero;
}

engine::RefPtr<BaseArmature> enemyOn(FakeLevel& level, BaseArmatureType type, GameObjectAIType ai, const Vec2& at) {
    engine::RefPtr<BaseArmature> e = GameObjectFactory::getInstance()->createArmatureObject(type, ai);
    e->setPosition(at);
    // One point of health and one of attack make a single hit show up as exactly -1 in damages.
    e->hp = e->maxHp = 1;
    e->ATTACK = 1;
    e->setGameContent(&level);
    level.enemies.push_back(e);
    return e;
}

}  // namespace

// The driver is never stepped. Hero and enemy stand on the same spot, and one direct updatePos
// call on the hero is the whole swing.
TEST(FakeLevel, TheSwingHitsWhatItsKindAllowsAndCountsItsKill) {
    GameDriver d;
    struct Case {
        const char* what;
        BaseArmatureType type;
        GameObjectAIType ai;
        // Two flags, because a hit can show its effect without doing harm: the armoured computer
        // expects effect 1 and damages 0.
        bool effect, hurt;
        std::map<std::string, int> counters;
    } cases[] = {
        {"a patrolling mouse", Mouse, Enemy_Ai_Patrol, true, true, {{"CJ15", 1}, {"CJ16", 1}}},
        {"the exploding robot counts its own kill", E_Robot, Enemy_Ai_Idle, true, true, {{"CJ2", 1}}},
        {"a rushing enemy is out of the swing's reach", Mouse, Enemy_Ai_Rush, false, false, {}},
        {"the computer is armoured while it does not attack", Computer, Enemy_Ai_Idle, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLevel level;
        const Vec2 at(300, 200);
        auto hero = heroOn(level, at);
        auto enemy = enemyOn(level, c.type, c.ai, at);
        // Both the action state and the frame type are set by hand, since no animation plays here
        // to bring the hero to his attack frame.
        hero->setActionState(State_Attack);
        hero->setCurrentFrameType(Frame_Attack);
        hero->updatePos(GameDriver::kFrame);
        EXPECT_EQ(level.calls["showHeroAttackEffect"], c.effect ? 1 : 0);
        EXPECT_EQ(enemy->damages, c.hurt ? -1 : 0);
        // Compares the whole map, so an extra counter fails too: the exploding robot must raise
        // CJ2 and leave CJ15 and CJ16 alone.
        EXPECT_EQ(level.counters, c.counters);
    }
}

TEST(FakeLevel, AnEnemyTouchHurtsTheHeroUnlessItsKindIsHarmless) {
    GameDriver d;
    struct Case {
        const char* what;
        BaseArmatureType type;
        bool hurts;
        std::map<std::string, int> counters;
    } cases[] = {
        {"a mouse", Mouse, true, {}},
        {"the exploding robot counts the touch", E_Robot, true, {{"CJ1", 1}}},
        {"the explosive trap never hurts by touch", E_Trap, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLevel level;
        const Vec2 at(300, 200);
        auto hero = heroOn(level, at);
        auto enemy = enemyOn(level, c.type, Enemy_Ai_Idle, at);
        // Only the enemy is updated, so any damage to the hero comes from the enemy's own touch
        // check; with 1 attack it reads -1.
        enemy->updatePos(GameDriver::kFrame);
        EXPECT_EQ(hero->damages, c.hurts ? -1 : 0);
        EXPECT_EQ(level.counters, c.counters);
    }
}
