// A long frame is resolved in sub-steps, the last of them the short remainder: a rushing enemy
// running over open ground must not read that short step as having stopped against a wall.
#include <gtest/gtest.h>

#include "game/actors/EnemyBase.h"
#include "game/actors/Hero.h"
#include "game/level/GameLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Vec2;
using testsupport::GameDriver;

TEST(RushSubSteps, ATinyRemainderStepDoesNotStopARushingEnemy) {
    GameDriver d;
    GameLayer* g = testsupport::enterLevel(d, 1, 2);
    ASSERT_NE(g, nullptr);
    Hero* hero = g->getMyHero();
    ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));
    hero->isInvincible = true;
    const Vec2 at = hero->getPosition() + Vec2(200, 2);
    BaseArmature* rush = g->addEnemy(Mouse, Enemy_Ai_Rush, 2, 0, 0, at, at, at, Vec2(160, 0), Direction_Right);
    ASSERT_NE(rush, nullptr);
    d.step(5);
    ASSERT_GT(rush->velocity.x, 0) << "running over open ground";
    // Two whole sub-steps and a remainder that moves it a thousandth of a point.
    rush->lastPosition = rush->getPosition();
    const float x0 = rush->getPositionX();
    g->checkCollsions(2 * GameLayer::kCollisionStep + 1e-5f);
    EXPECT_EQ(g->lastCollisionSubSteps, 3);
    EXPECT_GT(rush->getPositionX(), x0 + 5);
    EXPECT_FLOAT_EQ(rush->velocity.x, 160) << "the remainder step stopped it";
}
