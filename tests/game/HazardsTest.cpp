// Traps on the real game headless, in real levels built from the baked maps: spikes and death
// zones hurting and killing, the exit winning, a hidden passage revealing itself, boxes breaking
// into their drops, a gold chest spilling exactly 100 coins, the spring pad, the blade, the record
// point and a two-key door.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/actors/Hero.h"
#include "game/actors/Propers.h"
#include "game/core/SceneFlow.h"
#include "game/data/UserData.h"
#include "game/hazards/CommonPitfall.h"
#include "game/hazards/TwoKeyPitfall.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"
#include "game/world/GameMap.h"
#include "game/world/MapUtil.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Rect;
using engine::Vec2;
using testsupport::enterLevel;
using testsupport::GameDriver;
using testsupport::placeHero;

namespace {
// Looks through the ordinary traps, then the hidden areas, then the waters, and gives back the
// first of that type. The result is null when no list holds one, and also when the first match is
// not a CommonPitfall, so callers assert on it. The pointer owns nothing: a test that still needs
// the trap after the level drops it must wrap it in a RefPtr.
CommonPitfall* findTrap(GameLayer* layer, PitfallType type) {
    for (auto* list : {&layer->pitfalls, &layer->hiddenAreas, &layer->waters})
        for (auto& p : *list)
            if (p->getMyPitfallType() == type) return dynamic_cast<CommonPitfall*>(p.get());
    return nullptr;
}

// Compares addresses only and never reads through the trap pointer. The tests that call it hold a
// RefPtr to the trap, so its address cannot pass to another object in the meantime.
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
    // Each case enters the level anew, so hit points lost, a death or an added strip in one case
    // cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver d;
        GameLayer* layer = enterLevel(d, 1, 3);  // spikes, death pits and a secret passage
        ASSERT_NE(layer, nullptr);
        Hero* hero = layer->getMyHero();
        CommonPitfall* trap = findTrap(layer, c.type);
        ASSERT_NE(trap, nullptr);
        // A death zone is measured by its own zone rectangle, the spikes by their bounding box.
        // The hero is then placed inside whichever one was taken.
        const Rect box = c.type == Death ? trap->zone : trap->getBoundingBox();
        // The second strip takes the position and map rectangle of the first, so the hero touches
        // both in the same frame. The expected loss stays 1, where adding up the two hits would
        // give 2.
        if (c.secondSpikes) layer->addCommonPitfall(Ground_Thorns, trap->getPosition(), trap->mapRect);
        const int hpBefore = hero->hp;
        const int livesBefore = UserData::getInstance()->getCurrentLife();
        placeHero(hero, {box.getMidX(), box.getMinY() + 1});
        // Both flags are set after the hero is placed and before the single step, so the frame
        // that meets the trap already sees them.
        hero->isPitfallProtect = c.shield;
        hero->isInvincible = c.invincible;
        d.step();
        // An hpLost of -1 means that nothing may be left, so 0 is expected. Otherwise the loss is
        // taken from the value read before the step: 1 for an unprotected hero on spikes, 0 for a
        // shielded or invincible one.
        EXPECT_EQ(hero->hp, c.hpLost < 0 ? 0 : hpBefore - c.hpLost);
        if (c.type != Death) {
            engine::SpriteFrame* blood =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("dici_blood.png");
            // Checked in both directions: spikes that hurt must show the blood picture, and spikes
            // that were held off must not.
            EXPECT_EQ(trap->spikeSprite->getSpriteFrame() == blood, c.bloody);
        } else {
            // The level is lost and costs a life (the level scene goes once the result shows).
            EXPECT_TRUE(d.stepUntil([&] { return UserData::getInstance()->getCurrentLife() < livesBefore; }, 900));
        }
    }
}

TEST(Traps, TouchingTheExitWinsTheLevel) {
    GameDriver d;
    GameLayer* layer = testsupport::enterTestLevel(d, "t_objects");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->passPitfall, nullptr);
    const Rect exit = layer->passPitfall->getBoundingBox();
    // Checked before the hero is moved, so that the win found below can only come from the step at
    // the exit.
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
    EXPECT_EQ(area->coverA, Vec2(118, 9));  // the map's LEFT_TOP and RIGHT_BOTTOM tiles
    EXPECT_EQ(area->coverB, Vec2(128, 12));
    Hero* hero = layer->getMyHero();
    // Kept as a spot outside the passage to go back to; the second half of the test needs the hero
    // to leave the zone.
    const Vec2 start = hero->getPosition();
    EXPECT_FALSE(area->revealed);

    placeHero(hero, {area->zone.getMidX(), area->zone.getMinY() + 1});
    d.step();
    EXPECT_TRUE(hero->isInHiddenArea);
    EXPECT_TRUE(area->revealed);
    ASSERT_NE(hero->clipSprite, nullptr);
    // The scale of the clip sprite shows whether the passage is open: above 0 while the hero is
    // inside, and back to exactly 0 one frame after he leaves.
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
    struct Case {
        PitfallType type;
        int level;
    } cases[] = {{Break_Box4, 1}, {Destroy_All_Box, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameDriver d;
        GameLayer* layer = enterLevel(d, 1, c.level);
        ASSERT_NE(layer, nullptr);
        Hero* hero = layer->getMyHero();
        // The hero has to be standing first, because the box is placed from his position. Taken
        // during the fall, that position would leave the box behind in the air.
        ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));
        BaseArmature* enemy = nullptr;
        if (c.type == Destroy_All_Box) {
            ASSERT_FALSE(layer->enemies.empty());
            enemy = layer->enemies.front().get();
            // Brings the first enemy to 300 points from the hero, so it counts as near when the
            // box breaks, wherever the map had put it.
            enemy->setPosition(hero->getPosition() + Vec2(300, 0));
        }
        const Vec2 at = hero->getPosition() + Vec2(10, 0);
        // The reference keeps the box alive once it has left the level, since its address and its
        // parent are still read after the break.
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
            // Neither the box nor the enemy it kills may have added a pickup by the time the box
            // is gone.
            EXPECT_EQ(layer->propers.size(), propersBefore);
            EXPECT_LE(enemy->hp, 0);
        }
    }
}

TEST(Traps, AGoldChestSpillsExactlyOneHundredCoins) {
    GameDriver d;
    GameLayer* layer = testsupport::enterTestLevel(d, "t_objects");
    ASSERT_NE(layer, nullptr);
    Hero* hero = layer->getMyHero();
    // Held by reference because the level drops the chest once it opens, while its name is still
    // compared afterwards.
    engine::RefPtr<CommonPitfall> chest = findTrap(layer, GoldChest);
    ASSERT_TRUE(chest);
    // With an empty name, the later comparison with the first recorded chest name could pass
    // without anything having been recorded.
    ASSERT_FALSE(chest->name.empty());
    placeHero(hero, {chest->getPositionX() - 10, chest->getPositionY() + 2});
    ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));

    layer->hud->pressControl(HudLayer::Control::Attack);
    // The shaking lock is the sign that the swing has opened the chest. It stays set while the
    // coins pour out, so the test later waits for it to clear before counting.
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
    // Counts the chest's coins that are still in the level. Dead ones are left out, so a coin
    // already picked up is not counted a second time.
    const long lying = std::count_if(layer->propers.begin(), layer->propers.end(),
                                     [](auto& p) { return p->isFromChest && !p->isDead; });
    // The hero stands beside the chest and may collect coins as they land, so only the sum is
    // fixed: 30 picked and 70 lying is as good as 0 and 100.
    EXPECT_EQ(layer->shakenCoinsPicked + lying, 100);
}

TEST(Traps, ASpringPadThrowsTheHeroHigherThanAJumpAllows) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 4);  // water and spring pads
    ASSERT_NE(layer, nullptr);
    CommonPitfall* pad = findTrap(layer, Bounce);
    ASSERT_NE(pad, nullptr);
    Hero* hero = layer->getMyHero();
    const Rect box = pad->getBoundingBox();
    // Starts 4 points above the pad's top edge and moving down, so that he meets the pad from
    // above within the 30 frames allowed.
    placeHero(hero, {box.getMidX(), box.getMaxY() + 4});
    hero->velocity = Vec2(0, -200);  // dropping onto it
    ASSERT_TRUE(d.stepUntil([&] { return hero->isBounced; }, 30));
    float top = 0;
    // The step sits in the loop's increment, so the height is sampled before each of the 40 steps
    // and the highest value is kept. Rising at 1000 points/s against 2000 takes half a second, 30
    // frames at 60 a second, so the peak falls within the loop.
    for (int i = 0; i < 40; ++i, d.step()) top = std::max(top, hero->getPositionY());
    // 1000 points/s up against 2000 of gravity: 250 points; a released jump stops at 500 points/s.
    EXPECT_GT(top - box.getMaxY(), 200);
}

TEST(Traps, TheBladeTurnsAndOnlyItsEndHurtsEvenThroughTheShield) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 12);  // blades
    ASSERT_NE(layer, nullptr);
    CommonPitfall* blade = findTrap(layer, Rotator);
    ASSERT_NE(blade, nullptr);
    Hero* hero = layer->getMyHero();
    hero->isPitfallProtect = true;
    const float before = blade->getRotation();
    // Calls the blade's ai directly instead of stepping the game, so nothing else moves. Thirty
    // calls of 1/60 s make half a second, and the 30 degrees expected below mean a turn of 60
    // degrees a second.
    for (int i = 0; i < 30; ++i) blade->ai(1.0f / 60);
    EXPECT_NEAR(blade->getRotation() - before, 30, 1e-3);
    // The damage box sits on the far piece wherever the bar has turned to.
    engine::Node* end = blade->getChildByTag(CommonPitfall::kPictureTag);
    ASSERT_NE(end, nullptr);
    // The far piece's position is relative to the turned bar. The blade's transform takes it into
    // the space of the blade's parent, where the zone is measured.
    const Vec2 endInMap = blade->getNodeToParentTransform().apply(end->getPosition());
    EXPECT_NEAR(blade->zone.getMidX(), endInMap.x, 0.5f);
    EXPECT_NEAR(blade->zone.getMidY(), endInMap.y, 0.5f);

    struct Case {
        const char* where;
        Vec2 at;
        bool hurt;
    } cases[] = {
        {"at the pivot", blade->getPosition(), false},
        {"at the far end", {blade->zone.getMidX(), blade->zone.getMidY()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Cleared for each case, so that invincibility left from before cannot hide a hit.
        hero->isInvincible = false;
        const int hp = hero->hp;
        // The hero's body box rises from its feet: put its middle on the point.
        placeHero(hero, c.at);
        // The body box is read after the first placement, then the hero is lowered by half its
        // height. With a box 80 points high, his feet would go 40 points below the tested point.
        placeHero(hero, c.at - Vec2(0, hero->getBodyRect("Body_Box").size.height / 2));
        blade->ai(0);  // a frame without turning
        // No frame is stepped here, so the test settles the damage itself, after the blade's ai
        // has run with the hero in place. The hit points are compared only after both calls.
        hero->dealDamages();
        EXPECT_EQ(hero->hp < hp, c.hurt);
    }
}

TEST(Traps, TheRecordPointSalutesOnceAndRecordsTheLevel) {
    GameDriver d;
    GameLayer* layer = testsupport::enterTestLevel(d, "t_objects");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->recordPoint, nullptr);
    // The level must start unrecorded; the salute below is expected only on the touch that records
    // it.
    ASSERT_FALSE(UserData::getInstance()->isRecordLevel(currentMapName));
    auto* flag =
        dynamic_cast<engine::SkeletonAnimation*>(layer->recordPoint->getChildByTag(CommonPitfall::kRecordSkeletonTag));
    ASSERT_NE(flag, nullptr);
    // Asks for the animation on track 0 at each call, so the same lambda follows the flag from
    // "idle" through "attack" to "walk".
    auto playing = [&] { return flag->getCurrent(0)->getAnimation()->getName(); };
    EXPECT_EQ(playing(), "idle");
    const Rect box = layer->recordPoint->getBoundingBox();
    placeHero(layer->getMyHero(), {box.getMidX(), box.getMinY() + 1});
    d.step();
    EXPECT_TRUE(UserData::getInstance()->isRecordLevel(currentMapName));
    EXPECT_EQ(playing(), "attack");
    ASSERT_TRUE(d.stepUntil([&] { return playing() == "walk"; }, 300));
    d.step(5);  // still touching: recorded already, no second salute
    EXPECT_EQ(playing(), "walk");
}

TEST(Traps, TwoKeySwitchesOpenTheirDoorOnlyWhenBothAreActive) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 2, 8);  // a two-key door
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->twoKeyPitfalls.size(), 2u);
    // The test's own references, because the level's list is emptied when the door opens while
    // both switches are still examined afterwards.
    engine::RefPtr<TwoKeyPitfall> keys[2] = {layer->twoKeyPitfalls[0], layer->twoKeyPitfalls[1]};
    GameMap* map = layer->gameMap;
    // Reads the map tile under a point 16 points in from the corner of the key's rectangle, which
    // avoids asking exactly on a tile's edge. A tile id of 0 means an empty cell, that is, an open
    // door.
    auto doorTile = [&](const TwoKeyPitfall* k) {
        const Vec2 tile = MapUtil::positionToTileCoord(k->keyRect.origin + Vec2(16, 16), map->tiledMap->getMapSize(),
                                                       map->tiledMap->getTileSize());
        return map->mapLayer->getTileGIDAt(tile);
    };
    ASSERT_NE(doorTile(keys[0].get()), 0u);
    ASSERT_NE(doorTile(keys[1].get()), 0u);
    Hero* hero = layer->getMyHero();
    auto touch = [&](const TwoKeyPitfall* k) {
        placeHero(hero, {k->keyRect.getMidX(), k->keyRect.getMinY() + 1});
        d.step();
    };

    touch(keys[0].get());
    touch(keys[0].get());  // twice counts once
    EXPECT_TRUE(keys[0]->isActivated);
    // Being activated belongs to one switch alone, while being clear needs both. After the first
    // switch the pair therefore stays in the list and the door tiles stay in place.
    EXPECT_FALSE(keys[0]->isClear);
    EXPECT_EQ(layer->twoKeyPitfalls.size(), 2u);
    EXPECT_NE(doorTile(keys[0].get()), 0u);

    touch(keys[1].get());
    d.step();
    EXPECT_TRUE(layer->twoKeyPitfalls.empty());
    for (auto& k : keys) {
        EXPECT_TRUE(k->isClear);
        EXPECT_EQ(doorTile(k.get()), 0u) << "the door opens at once";
        EXPECT_NE(k->getParent(), nullptr) << "the switch fades out first";
    }
    // Gives the fade time to finish. The switches leave their parent only then, and the references
    // held above keep them readable.
    d.step(70);
    for (auto& k : keys) EXPECT_EQ(k->getParent(), nullptr);
}

TEST(Traps, PicturesTileAcrossTheMapRectangle) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Sizes come from the pictures themselves, so the table is written in whole tiles and holds
    // whatever the size of the art.
    const float box = frames->getSpriteFrameByName("break_box1.png")->getOriginalSize().width;
    const engine::Size gas = frames->getSpriteFrameByName("gas1.png")->getOriginalSize();
    engine::Texture2D* surface = d.director()->getTextureCache()->addImage("projectiles/gas2.png");
    engine::Texture2D* body = d.director()->getTextureCache()->addImage("projectiles/gas1.png");
    // The tile count is the whole tiles that fit, but at least one: a width of 3.5 boxes gives 3,
    // and a third of a box gives 1. Gas two wide and three high makes 6 pictures, 2 in the surface
    // row and 4 of body.
    struct Case {
        const char* name;
        PitfallType type;
        engine::Size rect;
        int tiles;         // pictures tagged as the trap's tiles
        int surfaceTiles;  // gas: tiles of the surface picture
        float width;
    } cases[] = {
        {"narrower than one tile still shows one", Break_Box1, {box / 3, box}, 1, 0, box},
        {"three tiles wide", Break_Box1, {box * 3 + box / 2, box}, 3, 0, box * 3},
        {"gas one tile high is all surface", Gas, {gas.width * 2, gas.height}, 2, 2, gas.width * 2},
        {"taller gas has the body below its surface row", Gas, {gas.width * 2, gas.height * 3}, 6, 2, gas.width * 2},
    };
    const Vec2 at = layer->getMyHero()->getPosition() + Vec2(200, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pitfall* trap = layer->addCommonPitfall(c.type, at, Rect(at, c.rect));
        ASSERT_NE(trap, nullptr);
        int tiles = 0, surfaceTiles = 0;
        for (engine::Node* child : trap->getChildren()) {
            // A trap may have other children; only those tagged as pictures count as tiles.
            if (child->getTag() != CommonPitfall::kPictureTag) continue;
            ++tiles;
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() == surface) ++surfaceTiles;
            if (sprite && sprite->getTexture() == body) {
                // The surface row takes the top gas.height of the trap. With three rows, body
                // tiles must therefore sit lower than two tile heights.
                EXPECT_LT(sprite->getPositionY(), trap->height - gas.height);  // below the surface row
            }
        }
        EXPECT_EQ(tiles, c.tiles);
        EXPECT_EQ(surfaceTiles, c.surfaceTiles);
        // The trap's width follows the tiles laid and not the rectangle asked for: 3.5 boxes
        // shrink to 3, and a third of a box grows to 1.
        EXPECT_FLOAT_EQ(trap->width, c.width);
    }
}
