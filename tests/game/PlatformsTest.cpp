// Platforms on the real game headless, in real levels built from the baked maps: landing only
// from above, carrying a standing hero (also when a long frame is split into sub-steps), the
// crumbling ledge, the switch-started shuttle, the circling ledge, and a map whose platforms and
// traps carry broken properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/actors/Hero.h"
#include "game/hazards/FireControlPitfall.h"
#include "game/hazards/FirePitfall.h"
#include "game/hazards/LaserPitfall.h"
#include "game/hazards/platforms/PlatformControlLeftAndRight.h"
#include "game/hazards/platforms/PlatformNormalAndBreak.h"
#include "game/hazards/platforms/PlatformRoundMove.h"
#include "game/level/GameLayer.h"
#include "game/world/GameMap.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Rect;
using engine::Vec2;
using testsupport::enterLevel;
using testsupport::GameDriver;
using testsupport::placeHero;

namespace {

// The n-th platform of the level with the given AI type.
PlatformBase* findPlatform(GameLayer* layer, PlatformAIType ai, int n = 0) {
    for (auto& p : layer->platforms)
        if (p->getMyPlatformAIType() == ai && n-- == 0) return p.get();
    return nullptr;
}

float top(const PlatformBase* p) { return p->getBoundingBox().getMaxY(); }

// Puts the hero on the middle of the platform's top and lets him settle there for a frame.
void standOn(GameDriver& d, Hero* hero, PlatformBase* p) {
    const Rect box = p->getBoundingBox();
    placeHero(hero, {box.getMidX(), box.getMaxY()});
    d.step();
}

}  // namespace

TEST(Platforms, AHeroJumpsUpThroughALedgeAndLandsOnItFromAbove) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 7);
    ASSERT_NE(layer, nullptr);
    PlatformBase* ledge = findPlatform(layer, Platform_Ai_Normal, 2);  // six tiles over flat ground
    ASSERT_NE(ledge, nullptr);
    EXPECT_EQ(ledge->getLocalZOrder(), 20);
    EXPECT_EQ(ledge->getBoundingBox().size, engine::Size(96, 32));  // three tiles of 32
    Hero* hero = layer->getMyHero();
    const Rect box = ledge->getBoundingBox();

    // From under the ledge, rising fast: no catch on the way up, through the ledge, then down on it.
    placeHero(hero, {box.getMidX(), box.getMinY() - 40}, {0, 700});
    hero->isJumpHeld = true;  // a held jump keeps its full rise
    bool caughtRising = false, wentAbove = false;
    for (int i = 0; i < 90 && !(wentAbove && hero->isOnPlatform); ++i) {
        const bool rising = hero->velocity.y > 0;
        d.step();
        caughtRising |= rising && hero->isOnPlatform;
        wentAbove |= hero->getPositionY() > top(ledge) + 1;
    }
    EXPECT_FALSE(caughtRising);
    EXPECT_TRUE(wentAbove);
    EXPECT_TRUE(hero->isOnPlatform);
    EXPECT_FLOAT_EQ(hero->getPositionY(), top(ledge));
    EXPECT_GT(hero->hp, 0);
}

TEST(Platforms, AMovingLedgeCarriesAStandingHeroByExactlyItsOwnStep) {
    struct Case {
        const char* name;
        int chapter, level;
        PlatformAIType ai;
        int index;  // which of the level's platforms of that kind
        float dt;   // a frame longer than 1.24 steps of 1/60 s is split into sub-steps
        int ySign;  // which way it goes up or down in these frames
    } cases[] = {
        {"left and right", 1, 7, Platform_Ai_Left_And_Right, 0, GameDriver::kFrame, 0},
        {"left and right, 0.05 s frames", 1, 7, Platform_Ai_Left_And_Right, 0, 0.05f, 0},
        {"rising", 1, 11, Platform_Ai_Up_And_Down, 0, GameDriver::kFrame, 1},
        {"rising, 0.05 s frames", 1, 11, Platform_Ai_Up_And_Down, 0, 0.05f, 1},
        {"sinking", 1, 11, Platform_Ai_Up_And_Down, 6, GameDriver::kFrame, -1},
        {"sinking, 0.05 s frames", 1, 11, Platform_Ai_Up_And_Down, 6, 0.05f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver d;
        GameLayer* layer = enterLevel(d, c.chapter, c.level);
        ASSERT_NE(layer, nullptr);
        PlatformBase* p = findPlatform(layer, c.ai, c.index);
        ASSERT_NE(p, nullptr);
        Hero* hero = layer->getMyHero();
        standOn(d, hero, p);
        ASSERT_TRUE(hero->isOnPlatform);
        float travelled = 0;
        const float y0 = p->getPositionY();
        for (int frame = 0; frame < 40; ++frame) {
            const Vec2 platformBefore = p->getPosition();
            const Vec2 heroBefore = hero->getPosition();
            layer->update(c.dt);
            if (c.dt > GameLayer::kSubStepThreshold) {
                EXPECT_GE(layer->lastCollisionSubSteps, 3);
            }
            const Vec2 moved = p->getPosition() - platformBefore;
            travelled += std::fabs(moved.x) + std::fabs(moved.y);
            EXPECT_NEAR(hero->getPositionX() - heroBefore.x, moved.x, 1e-3) << frame;
            EXPECT_NEAR(hero->getPositionY(), top(p), 1e-3) << frame;  // feet on the top, rising or sinking
            EXPECT_TRUE(hero->isOnPlatform) << frame;
        }
        EXPECT_GT(travelled, 40 * c.dt * 50);  // it did travel, at its map speed
        const float dy = p->getPositionY() - y0;
        EXPECT_EQ((dy > 0) - (dy < 0), c.ySign);
    }
}

TEST(Platforms, ACrumblingLedgeHoldsTwoSecondsReddensThenDropsTheHeroAndComesBack) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 8);
    ASSERT_NE(layer, nullptr);
    auto* ledge = dynamic_cast<PlatformNormalAndBreak*>(findPlatform(layer, Platform_Ai_Normal_And_Break));
    ASSERT_NE(ledge, nullptr);
    Hero* hero = layer->getMyHero();
    const Vec2 safe = layer->recordPos + Vec2(40, 10);  // the start marker stands on ground
    auto colour = [&] { return ledge->getChildren().front()->getColor(); };

    // Stepping off before two seconds: white again and the count starts over.
    standOn(d, hero, ledge);
    d.step(89);  // 1.5 s in all
    EXPECT_LT(colour().g, 255);
    EXPECT_EQ(colour().g, colour().b);
    EXPECT_EQ(colour().r, 255);
    placeHero(hero, safe);
    d.step();
    EXPECT_EQ(colour(), engine::Color3B::WHITE);
    EXPECT_EQ(ledge->standingTime, 0);

    // Standing on: white for a second, then red, and at two seconds it goes.
    standOn(d, hero, ledge);
    d.step(58);  // just under a second
    EXPECT_EQ(colour(), engine::Color3B::WHITE);
    d.step(60);
    EXPECT_EQ(colour(), engine::Color3B(255, 0, 0));  // 51 steps of 5 reach pure red
    EXPECT_FALSE(ledge->isBroken);
    EXPECT_TRUE(hero->isOnPlatform);
    d.step(2);
    EXPECT_TRUE(ledge->isBroken);
    const float feet = hero->getPositionY();
    d.step(3);
    EXPECT_FALSE(hero->isOnPlatform);
    EXPECT_LT(hero->getPositionY(), feet);  // falling through

    // Three seconds gone (the hero waits on safe ground), then whole and white again.
    placeHero(hero, safe);
    d.step(170);
    EXPECT_TRUE(ledge->isBroken);
    d.step(12);
    EXPECT_FALSE(ledge->isBroken);
    EXPECT_EQ(colour(), engine::Color3B::WHITE);
    standOn(d, hero, ledge);
    EXPECT_TRUE(hero->isOnPlatform);
}

TEST(Platforms, ASwitchShuttleStandsStillUntilItsSwitchIsTouchedThenShuttlesForGood) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 2, 5);
    ASSERT_NE(layer, nullptr);
    auto* shuttle = dynamic_cast<PlatformControlLeftAndRight*>(findPlatform(layer, Platform_Ai_Control_Left_And_Right));
    ASSERT_NE(shuttle, nullptr);
    ASSERT_NE(shuttle->switchSprite, nullptr);
    EXPECT_EQ(shuttle->switchSprite->getLocalZOrder(), 20);
    Hero* hero = layer->getMyHero();
    const Vec2 start = shuttle->getPosition();

    // Still, wherever the hero is, and it can be stood on (at its far end: the switch is over
    // its near end).
    d.step(60);
    EXPECT_EQ(shuttle->getPosition(), start);
    const Rect box = shuttle->getBoundingBox();
    placeHero(hero, {box.getMaxX() - 12, box.getMaxY()});
    d.step();
    EXPECT_TRUE(hero->isOnPlatform);
    d.step(30);
    EXPECT_EQ(shuttle->getPosition(), start);
    EXPECT_FALSE(shuttle->isActivated);

    // The switch: its picture turns and the shuttle goes, and keeps going once the hero has left.
    engine::SpriteFrame* yes = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("button_yes.png");
    const Rect sw = shuttle->switchSprite->getBoundingBox();
    placeHero(hero, {sw.getMidX(), sw.getMinY()});
    d.step();
    EXPECT_TRUE(shuttle->isActivated);
    EXPECT_EQ(shuttle->switchSprite->getSpriteFrame(), yes);
    placeHero(hero, layer->recordPos + Vec2(40, 10));
    d.step(30);
    EXPECT_NE(shuttle->getPosition(), start);
    EXPECT_TRUE(shuttle->isActivated);
}

TEST(Platforms, ACirclingLedgeGoesRoundItsRectangleAndBackToItsStart) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 2, 6);
    ASSERT_NE(layer, nullptr);
    auto* ledge = dynamic_cast<PlatformRoundMove*>(findPlatform(layer, Platform_Ai_Round_Move));
    ASSERT_NE(ledge, nullptr);
    Hero* hero = layer->getMyHero();
    const Vec2 lo = ledge->startPos, hi = ledge->endPos;
    ASSERT_LT(lo.x, hi.x);
    ASSERT_LT(lo.y, hi.y);
    const Vec2 v = ledge->speed;
    const float step = std::max(v.x, v.y) * GameDriver::kFrame + 1e-3f;

    // It runs only near the hero: he hovers above it all the way round.
    auto keepHeroNear = [&] { placeHero(hero, ledge->getPosition() + Vec2(0, 200)); };
    keepHeroNear();
    d.step();
    const Vec2 start = ledge->getPosition();
    ASSERT_TRUE(ledge->isRoundUp);
    bool leftPhaseSeen = false;
    int frames = 0;
    const int circuit = static_cast<int>(2 * ((hi.x - lo.x) / v.x + (hi.y - lo.y) / v.y) * 60) + 20;
    while (frames++ < circuit && !(leftPhaseSeen && ledge->isRoundUp)) {
        keepHeroNear();
        d.step();
        const Vec2 p = ledge->getPosition();
        EXPECT_TRUE(p.x >= lo.x - step && p.x <= hi.x + step && p.y >= lo.y - step && p.y <= hi.y + step) << frames;
        leftPhaseSeen |= ledge->isRoundLeft;
    }
    EXPECT_TRUE(leftPhaseSeen && ledge->isRoundUp);
    EXPECT_NEAR(ledge->getPositionX(), lo.x, 1e-3);
    EXPECT_NEAR(ledge->getPositionY(), lo.y, step);
    EXPECT_NEAR(start.x, lo.x, 1e-3);
}

TEST(Platforms, BrokenPropertiesAreDefaultedOrSkippedWithOneLineAndNothingRunsAway) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    const size_t platformsBefore = layer->platforms.size();
    const size_t trapsBefore = layer->pitfalls.size();
    d.clearLog();

    engine::RefPtr<GameMap> fixture(GameMap::create());
    ASSERT_TRUE(fixture->addMap(std::string(IRONLEAP_TEST_DATA) + "/world/bad_objects.tmx"));
    fixture->setDelegate(layer);
    fixture->loadDatas();  // the objects join the running level

    for (const char* line : {
             "\"V\" is \"fast 0\", not a number; it stands still",
             "speed (-80, 0) is negative; its size is used",
             "Platform_Type_0 at (160, 192) has no \"EP\"; it stands still",
             "\"V\" is \"nan nan\", not a number; it stands still",
             "PlatformBase init error",
             "Fire at (32, 64): \"IDLE_TIME\" is \"soon\", not a number; 0 used",
             "\"LOOP_TIME\" is \"inf\", not a number; 0 used",
             "\"EP\" (256, 160) is on neither its row nor its column; skipped",
             "has no \"AP\"; skipped",
             "\"IDLE_TIME\" is \"x\", not a number; 0 used",
         })
        EXPECT_TRUE(d.logContains(line)) << line;

    ASSERT_EQ(layer->platforms.size(), platformsBefore + 5);
    ASSERT_EQ(layer->pitfalls.size(), trapsBefore + 4);  // two of the three lasers are left out
    std::vector<Vec2> before;
    for (size_t i = platformsBefore; i < layer->platforms.size(); ++i)
        before.push_back(layer->platforms[i]->getPosition());
    // The hero stays by the objects (they run only near him) for twenty seconds.
    Hero* hero = layer->getMyHero();
    for (int frame = 0; frame < 1200; ++frame) {
        placeHero(hero, {200, 250});
        hero->hp = hero->maxHp;
        d.step();
    }
    for (size_t i = platformsBefore; i < layer->platforms.size(); ++i) {
        const Vec2 p = layer->platforms[i]->getPosition();
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LT(p.distance(before[i - platformsBefore]), 400);  // inside the little room
    }
    EXPECT_EQ(layer->platforms[platformsBefore]->getPosition(), before[0]);     // the worded speed: still
    EXPECT_EQ(layer->platforms[platformsBefore + 1]->getSpeed(), Vec2(80, 0));  // the negative one shuttles
    EXPECT_NE(layer->platforms[platformsBefore + 1]->getPosition(), before[1]);
    EXPECT_EQ(layer->platforms[platformsBefore + 2]->getPosition(), before[2]);  // no end point: still
    for (size_t i = trapsBefore; i < layer->pitfalls.size(); ++i) {
        const Vec2 p = layer->pitfalls[i]->getPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
    }
}

TEST(Platforms, ALiftTakenOverByTheBossNeitherMovesNorHoldsOnItsOwn) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 11);
    ASSERT_NE(layer, nullptr);
    PlatformBase* lift = findPlatform(layer, Platform_Ai_Up_And_Down);
    ASSERT_NE(lift, nullptr);
    Hero* hero = layer->getMyHero();
    standOn(d, hero, lift);
    ASSERT_TRUE(hero->isOnPlatform);

    lift->setEnabled(false);
    const Vec2 at = lift->getPosition();
    d.step(5);
    EXPECT_EQ(lift->getPosition(), at);
    EXPECT_FALSE(hero->isOnPlatform);
    EXPECT_LT(hero->getPositionY(), top(lift));

    // Its new owner moves it with the same landing rule: a hero on its top rides along.
    placeHero(hero, {lift->getBoundingBox().getMidX(), top(lift)}, {0, -10});
    hero->nextPosition.y -= 0.2f;
    lift->landAndMove(0, 2);
    EXPECT_TRUE(hero->isOnPlatform);
    EXPECT_FLOAT_EQ(hero->nextPosition.y, top(lift));
    EXPECT_EQ(lift->getPosition(), at + Vec2(0, 2));
}
