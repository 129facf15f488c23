// The level world inside the real level scene: the map's objects spawned into the scene, the hero
// standing on real ground, the camera following it within the map's edges, and the chapter's
// backdrop (picture, clouds, parallax layers in their order).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/actors/Hero.h"
#include "game/actors/Propers.h"
#include "game/core/Pitfall.h"
#include "game/core/VisibleRect.h"
#include "game/level/GameLayer.h"
#include "game/world/FarBackground.h"
#include "game/world/GameMap.h"
#include "game/world/MapUtil.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Vec2;
using testsupport::enterLevel;
using testsupport::GameDriver;

namespace {

bool solidAt(GameMap* map, Vec2 p) {
    Vec2 tile = MapUtil::positionToTileCoord(p, map->mapSize, map->tileSize);
    return map->mapLayer->getTileGIDAt(tile) != 0;
}

}  // namespace

TEST(WorldLevel, LevelOneOneSpawnsItsObjectsAndTheHeroStandsOnTheGround) {
    GameDriver d;
    GameLayer* level = enterLevel(d, 1, 1);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->gameMap, nullptr);
    ASSERT_NE(level->myHero, nullptr);
    // 1-1's map: 81 coins and a health pickup, three gold chests, the record point and the exit.
    EXPECT_EQ(level->propers.size(), 82u);
    int chests = 0;
    for (const auto& p : level->pitfalls) chests += p->getMyPitfallType() == GoldChest;
    EXPECT_EQ(chests, 3);
    EXPECT_NE(level->recordPoint, nullptr);
    EXPECT_NE(level->passPitfall, nullptr);
    EXPECT_EQ(level->gameMap->hiddenLayer, nullptr);  // 1-1 has no secret passages

    // Dropped half a body above the start marker, the hero falls and lands on a tile top.
    d.step(60);
    Hero* hero = level->myHero;
    EXPECT_TRUE(hero->isOnGround);
    EXPECT_EQ(std::fmod(hero->getPositionY(), 32.0f), 0.0f);
    EXPECT_TRUE(solidAt(level->gameMap, hero->getPosition() - Vec2(0, 1)));
    EXPECT_EQ(hero->velocity.y, 0);
    // Near the left edge the map does not scroll past its start.
    EXPECT_EQ(level->gameMap->getPositionX(), 0);
}

TEST(WorldLevel, CameraCentresTheHeroWithinTheMapAndLayersSlideSlower) {
    GameDriver d;
    GameLayer* level = enterLevel(d, 1, 1);
    ASSERT_NE(level, nullptr);
    const float wv = VisibleRect::getVisibleRect().size.width;
    const float mapWidth = level->gameMap->getMapWidth();
    ASSERT_EQ(level->farBackgrounds.size(), 4u);
    FarBackground* band = level->farBackgrounds[3].get();  // the near ground band, factor 0.7
    ASSERT_EQ(band->getMyFarBackgroundType(), Far_Layer_0);

    struct Case {
        float heroX;
        bool centred;  // mid-level: the map comes to rest with the hero in the middle of the screen
        float mapX;    // otherwise, where the map layer comes to rest
    };
    const Case cases[] = {
        {mapWidth / 2, true, 0},
        {mapWidth - 40, false, wv - mapWidth},  // at the end: the map's right edge on the screen's
        {100, false, 0},                        // back at the start: no scrolling left of it
    };
    for (const Case& c : cases) {
        level->myHero->setPosition(c.heroX, level->gameMap->getMapHeigh() - 200);  // falls onto whatever is below
        d.step(180);
        // Centred on where the hero came to rest: a long fall may end a little to the side of the
        // column he was dropped in.
        const float mapX = c.centred ? wv / 2 - level->myHero->getPositionX() : c.mapX;
        if (c.centred) {
            EXPECT_NEAR(level->myHero->getPositionX(), c.heroX, 32) << "the hero landed far from his fall";
        }
        // Each step closes 15 % of the gap and cuts to whole points towards zero, so the map comes
        // to rest less than 1 / 0.15 points short of its target.
        EXPECT_NEAR(level->gameMap->getPositionX(), mapX, 6.6) << c.heroX;
        EXPECT_NEAR(band->getPositionX(), mapX * 0.7f, 1) << c.heroX;
        EXPECT_EQ(band->getPositionY(), 0);
    }
}

TEST(WorldLevel, ChapterBackdrops) {
    struct Case {
        int chapter;
        std::vector<FarBackgroundType> layers;
        size_t clouds;
    };
    const Case cases[] = {
        {1, {Far_Layer_3, Far_Layer_2, Far_Layer_1, Far_Layer_0}, 5},
        {3, {Far_Layer_4, Far_Layer_5, Far_Layer_6}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        GameDriver d;
        GameLayer* level = enterLevel(d, c.chapter, 1);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->background, nullptr);
        std::vector<FarBackgroundType> types;
        for (const auto& l : level->farBackgrounds) types.push_back(l->getMyFarBackgroundType());
        EXPECT_EQ(types, c.layers);
        size_t clouds = 0;
        for (engine::Sprite* cloud : level->clouds) clouds += cloud != nullptr;
        EXPECT_EQ(clouds, c.clouds);
        if (c.chapter == 3) {
            EXPECT_EQ(level->farBackgrounds.back()->getLocalZOrder(), 2);  // in front of the map
            EXPECT_FLOAT_EQ(level->farBackgrounds[0]->verticalFactor, 1000 / level->gameMap->getMapHeigh());
        } else {
            // The first cloud drifts 80 points a second.
            float x = level->clouds[0]->getPositionX();
            d.step(60);
            EXPECT_NEAR(level->clouds[0]->getPositionX(), x - 80, 0.01);
        }
    }
}
