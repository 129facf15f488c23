// The moving enemies on a real level: patrolling turns at both limits, following walks up to the
// hero and never leaves its range, rushing runs until a wall stops it and then dies, flying
// straight across vanishes quietly off the map, flying after the hero closes in through the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/actors/Hero.h"
#include "game/data/CSVReader.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "support/GameDriver.h"

using engine::Vec2;
using testsupport::GameDriver;

namespace {

constexpr float kFrame = GameDriver::kFrame;

GameLayer* enterLevel(GameDriver& d, int chapter, int level) {
    CSVReader::Instance()->LoadCSV("weapons", "tables/weapons.csv");
    LevelSession::reset();
    LevelSession::startLevel(chapter, level);
    d.stepUntil([] { return gameLayer != nullptr; }, 600);
    return gameLayer;
}

bool alive(GameLayer* g, BaseArmature* e) {
    return std::any_of(g->enemies.begin(), g->enemies.end(), [e](const auto& x) { return x.get() == e; });
}

}  // namespace

TEST(EnemyMoves, EachMovingBehaviourOnARealLevel) {
    GameDriver d;
    GameLayer* g = enterLevel(d, 1, 2);
    ASSERT_NE(g, nullptr);
    Hero* hero = g->getMyHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));
    hero->isInvincible = true;  // contact must not end the level while the enemies are watched
    const Vec2 h = hero->getPosition();
    const Vec2 air = h + Vec2(0, 200);  // well above the ground, where nothing collides

    struct Case {
        const char* what;
        BaseArmatureType type;
        GameObjectAIType ai;
        Vec2 start, end, speed;
        DirectionType dir;
        int frames;
        std::function<void(BaseArmature*, float minX, float maxX)> check;
    };
    const Case cases[] =
        {
            {"patrol turns at both limits", Mouse, Enemy_Ai_Patrol, air + Vec2(400, 0), air + Vec2(600, 0),
             Vec2(120, 0), Direction_Left, 400,
             [&](BaseArmature* e, float minX, float maxX) {
        const float step = 120 * kFrame + 0.01f;
        EXPECT_TRUE(alive(g, e));
        EXPECT_NEAR(minX, e->startPos.x, step);
        EXPECT_NEAR(maxX, e->endPos.x, step);
             }},
            {"follow stops next to the hero", Ogre, Enemy_Ai_Follow, air + Vec2(-100, 0), air + Vec2(400, 0),
             Vec2(80, 0), Direction_Left, 300,
             [&](BaseArmature* e, float minX, float) {
        EXPECT_LE(std::abs(e->getPositionX() - h.x), 10 + 80 * kFrame);
        EXPECT_GE(minX, e->startPos.x);
             }},
               {"follow never leaves its range", Ogre, Enemy_Ai_Follow, air + Vec2(300, 0), air + Vec2(600, 0),
                Vec2(80, 0), Direction_Left, 300,
                [&](BaseArmature* e, float minX, float) {
        EXPECT_FLOAT_EQ(minX, e->startPos.x);
        EXPECT_FLOAT_EQ(e->getPositionX(), e->startPos.x);
                }},
        {"rush runs into the left wall and dies", Mouse, Enemy_Ai_Rush, Vec2(400, h.y + 2), Vec2(400, h.y + 2),
         Vec2(160, 0), Direction_Left, 240,
         [&](BaseArmature* e, float minX, float) {
        EXPECT_FALSE(alive(g, e));
        EXPECT_EQ(e->hp, 0) << "a rusher stopped by a wall dies with burst and coins, not quietly";
        EXPECT_LT(minX, 80);
         }},
        {"just fly leaves the map quietly", Air_Robot, Enemy_Ai_Just_Fly, Vec2(150, air.y), Vec2(150, air.y),
         Vec2(110, 80), Direction_Left, 180,
         [&](BaseArmature* e, float, float) {
        EXPECT_FALSE(alive(g, e));
        EXPECT_EQ(e->hp, -100);
        EXPECT_FLOAT_EQ(e->getPositionY(), air.y) << "no vertical motion";
         }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseArmature* e = g->addEnemy(c.type, c.ai, 2, 0, 0, c.start, c.start, c.end, c.speed, c.dir);
        ASSERT_NE(e, nullptr);
        engine::RefPtr<BaseArmature> keep(e);
        float minX = e->getPositionX(), maxX = minX;
        for (int i = 0; i < c.frames; ++i) {
            d.step();
            minX = std::min(minX, e->getPositionX());
            maxX = std::max(maxX, e->getPositionX());
        }
        c.check(e, minX, maxX);
        if (alive(g, e)) e->setVisible(false), e->hp = -100, e->damages = 0;  // out of the next case's way
        d.step(2);
    }

    // Flying after the hero: straight at it at its speed, facing it.
    const Vec2 from = h + Vec2(300, 160);
    BaseArmature* f =
        g->addEnemy(Air_Robot, Enemy_Ai_Fly_And_Follow, 2, 0, 0, from, from, from, Vec2(100, 0), Direction_Left);
    ASSERT_NE(f, nullptr);
    const float d0 = f->getPosition().distance(hero->getPosition());
    d.step(60);
    EXPECT_NEAR(d0 - f->getPosition().distance(hero->getPosition()), 100, 2);
    EXPECT_TRUE(f->isFaceLeft());
}
