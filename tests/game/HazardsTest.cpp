// Traps on the real game headless, in real levels built from the baked maps: spikes and death
// zones hurting and killing, the exit winning, a hidden passage revealing itself, boxes breaking
// into their drops, and a gold chest spilling exactly 100 coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"
#include "game/actors/Propers.h"
#include "game/data/UserData.h"
#include "game/hazards/CommonPitfall.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "game/ui/HudLayer.h"
#include "support/GameDriver.h"

using engine::Rect;
using engine::Vec2;
using testsupport::GameDriver;

namespace {
GameLayer* enterLevel(GameDriver& d, int chapter, int level) {
    LevelSession::reset();
    LevelSession::startLevel(chapter, level);
    d.stepUntil([] { return gameLayer != nullptr && gameLayer->getMyHero() != nullptr; }, 600);
    return gameLayer;
}

// Puts the hero at `p` (its feet) as if it had walked there.
void placeHero(Hero* hero, const Vec2& p) {
    hero->setPosition(p);
    hero->nextPosition = hero->lastPosition = p;
    hero->velocity = Vec2();
    hero->refreshCurrentBodyRect();
}

CommonPitfall* findTrap(GameLayer* layer, PitfallType type) {
    for (auto* list : {&layer->pitfalls, &layer->hiddenAreas, &layer->waters})
        for (auto& p : *list)
            if (p->getMyPitfallType() == type) return dynamic_cast<CommonPitfall*>(p.get());
    return nullptr;
}

bool inPitfalls(GameLayer* layer, Pitfall* trap) {
    return std::any_of(layer->pitfalls.begin(), layer->pitfalls.end(), [&](auto& p) { return p.get() == trap; });
}
}  // namespace

TEST(Traps, SpikesAndDeathZonesHurtAndKillByTheirRules) {
    struct Case {
        const char* name;
        PitfallType type;
        bool shield, invincible, secondSpikes;
        int hpLost;  // -1: every hit point
        bool bloody;
    } cases[] = {
        {"spikes hurt", Ground_Thorns, false, false, false, 1, true},
        {"two overlapping spike strips hurt once a frame", Ground_Thorns, false, false, true, 1, true},
        {"the trap shield keeps spikes off", Ground_Thorns, true, false, false, 0, false},
        {"an invincible hero is not hurt by spikes", Ground_Thorns, false, true, false, 0, false},
        {"a death zone kills", Death, false, false, false, -1, false},
        {"a death zone kills even a shielded, invincible hero", Death, true, true, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver d;
        GameLayer* layer = enterLevel(d, 1, 3);  // spikes, death pits and a secret passage
        ASSERT_NE(layer, nullptr);
        Hero* hero = layer->getMyHero();
        CommonPitfall* trap = findTrap(layer, c.type);
        ASSERT_NE(trap, nullptr);
        const Rect box = c.type == Death ? trap->zone : trap->getBoundingBox();
        if (c.secondSpikes) layer->addCommonPitfall(Ground_Thorns, trap->getPosition(), trap->mapRect);
        const int hpBefore = hero->hp;
        const int livesBefore = UserData::getInstance()->getCurrentLife();
        placeHero(hero, {box.getMidX(), box.getMinY() + 1});
        hero->isPitfallProtect = c.shield;
        hero->isInvincible = c.invincible;
        d.step();
        EXPECT_EQ(hero->hp, c.hpLost < 0 ? 0 : hpBefore - c.hpLost);
        if (c.type != Death) {
            engine::SpriteFrame* blood = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("dici_blood.png");
            EXPECT_EQ(trap->spikeSprite->getSpriteFrame() == blood, c.bloody);
        } else {
            // The level is lost and costs a life (the level scene goes once the result shows).
            EXPECT_TRUE(d.stepUntil([&] { return UserData::getInstance()->getCurrentLife() < livesBefore; }, 900));
        }
    }
}

TEST(Traps, TouchingTheExitWinsTheLevel) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->passPitfall, nullptr);
    const Rect exit = layer->passPitfall->getBoundingBox();
    EXPECT_FALSE(layer->isWin);
    placeHero(layer->getMyHero(), {exit.getMidX(), exit.getMinY() + 1});
    d.step();
    EXPECT_TRUE(layer->isWin);
}

TEST(Traps, AHiddenPassageRevealsWhileTheHeroIsInside) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 3);
    ASSERT_NE(layer, nullptr);
    ASSERT_FALSE(layer->hiddenAreas.empty());
    auto* area = dynamic_cast<CommonPitfall*>(layer->hiddenAreas.front().get());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->coverA, Vec2(105, 14));  // the map's LEFT_TOP and RIGHT_BOTTOM tiles
    EXPECT_EQ(area->coverB, Vec2(114, 17));
    Hero* hero = layer->getMyHero();
    const Vec2 start = hero->getPosition();
    EXPECT_FALSE(area->revealed);

    placeHero(hero, {area->zone.getMidX(), area->zone.getMinY() + 1});
    d.step();
    EXPECT_TRUE(hero->isInHiddenArea);
    EXPECT_TRUE(area->revealed);
    ASSERT_NE(hero->clipSprite, nullptr);
    EXPECT_GT(hero->clipSprite->getScale(), 0);

    placeHero(hero, start);
    d.step();
    EXPECT_FALSE(hero->isInHiddenArea);
    EXPECT_FALSE(area->revealed);
    EXPECT_EQ(hero->clipSprite->getScale(), 0);
}

TEST(Traps, BoxesBreakUnderTheWeapon) {
    // A "Break_Box4" drops a coin every time; the screen-clearing box takes out the enemies near
    // the hero instead of dropping anything.
    struct Case { PitfallType type; int level; } cases[] = {{Break_Box4, 1}, {Destroy_All_Box, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameDriver d;
        GameLayer* layer = enterLevel(d, 1, c.level);
        ASSERT_NE(layer, nullptr);
        Hero* hero = layer->getMyHero();
        ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));
        BaseArmature* enemy = nullptr;
        if (c.type == Destroy_All_Box) {
            ASSERT_FALSE(layer->enemies.empty());
            enemy = layer->enemies.front().get();
            enemy->setPosition(hero->getPosition() + Vec2(300, 0));
        }
        const Vec2 at = hero->getPosition() + Vec2(10, 0);
        engine::RefPtr<Pitfall> box = layer->addCommonPitfall(c.type, at, Rect(at.x, at.y, 64, 64));
        ASSERT_TRUE(box);
        const size_t propersBefore = layer->propers.size();
        layer->hud->pressControl(HudLayer::Control::Attack);
        ASSERT_TRUE(d.stepUntil([&] { return !inPitfalls(layer, box.get()); }, 120)) << "the swing breaks the box";
        layer->hud->releaseControl(HudLayer::Control::Attack);
        EXPECT_EQ(box->getParent(), nullptr);
        if (c.type == Break_Box4) {
            EXPECT_GT(layer->propers.size(), propersBefore);
            EXPECT_TRUE(std::any_of(layer->propers.begin(), layer->propers.end(),
                                    [](auto& p) { return p->getMyPropersType() == Gold; }));
        } else {
            EXPECT_EQ(layer->propers.size(), propersBefore);
            EXPECT_LE(enemy->hp, 0);
        }
    }
}

TEST(Traps, AGoldChestSpillsExactlyOneHundredCoins) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    Hero* hero = layer->getMyHero();
    engine::RefPtr<CommonPitfall> chest = findTrap(layer, GoldChest);
    ASSERT_TRUE(chest);
    ASSERT_FALSE(chest->name.empty());
    placeHero(hero, {chest->getPositionX() - 10, chest->getPositionY() + 2});
    ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));

    layer->hud->pressControl(HudLayer::Control::Attack);
    ASSERT_TRUE(d.stepUntil([&] { return hero->isShakingLock; }, 120)) << "the swing opens the chest";
    layer->hud->releaseControl(HudLayer::Control::Attack);
    EXPECT_EQ(layer->goldChestCount, 1);
    EXPECT_EQ(layer->hud->chestIcons[0]->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("hud_baoxiang.png"));
    d.step();
    EXPECT_FALSE(inPitfalls(layer, chest.get()));
    EXPECT_EQ(layer->goldChestNames[0], chest->name);

    // While the coins pour out, the HUD ignores presses.
    layer->hud->pressControl(HudLayer::Control::Right);
    EXPECT_FALSE(layer->hud->isPressed(HudLayer::Control::Right));

    ASSERT_TRUE(d.stepUntil([&] { return !hero->isShakingLock; }, 1200));
    d.step(90);  // the last coins land
    const long lying = std::count_if(layer->propers.begin(), layer->propers.end(),
                                     [](auto& p) { return p->isFromChest && !p->isDead; });
    EXPECT_EQ(layer->shakenCoinsPicked + lying, 100);
}
