// The level maps as the game reads them: every object of a real map reaches the spawning call the
// map reader's rules give it, and the "hidden" layer is held aside only where a level has one.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/actors/Hero.h"
#include "game/world/FarBackground.h"
#include "game/world/GameMap.h"
#include "support/GameDriver.h"

namespace {

struct Loaded {
    engine::RefPtr<GameMap> map;
    std::vector<GameMap::SpawnCall> calls;
    std::map<std::string, int> counts;
};

Loaded load(const std::string& file) {
    Loaded l;
    l.map = GameMap::create();
    EXPECT_TRUE(l.map->addMap(file));
    l.map->initGame();
    l.map->onSpawn = [&l](const GameMap::SpawnCall& c) {
        l.calls.push_back(c);
        ++l.counts[c.call];
    };
    l.map->loadDatas();  // no level scene: the calls only reach the listener
    return l;
}

}  // namespace

TEST(WorldMap, ObjectsOfARealLevelReachTheirSpawningCalls) {
    testsupport::GameDriver driver;
    Loaded l = load("maps/c1_level_3.tmx");
    // 1-3: 3 mice and 2 exploding robots; 44 coins and a health pickup; in the objects group
    // 25 spikes, a box, the record point, the exit and the start marker as common traps, one
    // hidden passage and 5 death zones, 3 gold chests, a sign and 3 death signs.
    const std::map<std::string, int> expected = {
        {"addEnemy", 5},         {"addPropers", 45},         {"addCommonPitfall", 29}, {"addBornPos", 1},
        {"addHiddenPitfall", 6}, {"addGoldChestPitfall", 3}, {"addIndicator", 4},
    };
    EXPECT_EQ(l.counts, expected);

    // Calls come group by group: enemies, (no platforms), pickups, then objects in file order.
    ASSERT_EQ(l.calls.size(), 93u);
    for (size_t i = 0; i < l.calls.size(); ++i) {
        const char* group = i < 5 ? "addEnemy" : i < 50 ? "addPropers" : nullptr;
        if (group) EXPECT_EQ(l.calls[i].call, group) << i;
        else EXPECT_TRUE(l.calls[i].call != "addEnemy" && l.calls[i].call != "addPropers") << i;
    }

    // The first mouse: "EP" 48 16 in tiles is the bottom-left corner of that tile; "RT" L faces left;
    // its strength comes from the chapter's enemy table.
    const GameMap::SpawnCall& mouse = l.calls.front();
    EXPECT_EQ(mouse.id, "Mouse");
    EXPECT_EQ(mouse.endPoint, engine::Vec2(48 * 32, (26 - 1 - 16) * 32));
    EXPECT_EQ(mouse.direction, 0);
    EXPECT_GT(mouse.hp, 0);

    // The start marker spawns as a trap first, then places the hero.
    for (size_t i = 0; i + 1 < l.calls.size(); ++i)
        if (l.calls[i + 1].call == "addBornPos") {
            EXPECT_EQ(l.calls[i].call, "addCommonPitfall");
            EXPECT_EQ(l.calls[i].id, "Born");
            EXPECT_EQ(l.calls[i].position, l.calls[i + 1].position);
        }
    // Gold chests carry their save names.
    for (const auto& c : l.calls) {
        if (c.call != "addGoldChestPitfall") continue;
        EXPECT_EQ(c.name.rfind("c1_level_3_chest", 0), 0u) << c.name;
    }
}

TEST(WorldMap, HiddenLayerOnlyWhereALevelHasSecretPassages) {
    testsupport::GameDriver driver;
    Loaded withPassages = load("maps/c1_level_3.tmx");
    ASSERT_NE(withPassages.map->hiddenLayer, nullptr);
    EXPECT_EQ(withPassages.map->hiddenLayer->getParent(), nullptr);  // not among the map's children
    ASSERT_NE(withPassages.map->mapLayer, nullptr);
    EXPECT_EQ(withPassages.map->mapLayer->getParent(), withPassages.map->tiledMap);

    Loaded plain = load("maps/c1_level_1.tmx");
    EXPECT_EQ(plain.map->hiddenLayer, nullptr);
    EXPECT_EQ(plain.map->getMapWidth(), 194 * 32);
    EXPECT_EQ(plain.map->getMapHeigh(), 30 * 32);
}

TEST(WorldMap, MissingMapIsOneLineAndAnEmptyMap) {
    testsupport::GameDriver driver;
    engine::RefPtr<GameMap> map(GameMap::create());
    EXPECT_FALSE(map->addMap("maps/c9_level_99.tmx"));
    EXPECT_EQ(map->tiledMap, nullptr);
    map->initGame();
    int calls = 0;
    map->onSpawn = [&calls](const GameMap::SpawnCall&) { ++calls; };
    map->loadDatas();  // nothing to read, nothing breaks
    EXPECT_EQ(calls, 0);
}

TEST(WorldBackdrop, LayersCoverTheirWidthFromTheChapterSheets) {
    testsupport::GameDriver driver;  // 568 points wide
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("backgrounds/level1_res.plist"));
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("backgrounds/level3_res.plist"));
    const float mapWidth = 218 * 32;

    // The near ground band: sharp tiles edge to edge from 0 past the width it must cover.
    engine::RefPtr<FarBackground> band(FarBackground::createWithType(Far_Layer_0));
    band->initBackgroundChildren(mapWidth, 0.7f, 1);
    EXPECT_FLOAT_EQ(band->width, mapWidth * 0.7f + 568 * 0.5f);
    ASSERT_FALSE(band->getChildren().empty());
    float right = 0;
    for (engine::Node* tile : band->getChildren()) {
        EXPECT_FLOAT_EQ(tile->getPositionX(), right);
        right += tile->getContentSize().width;
    }
    EXPECT_GE(right, band->width);

    // The far town: pieces on every page and one landmark behind them all.
    engine::RefPtr<FarBackground> town(FarBackground::createWithType(Far_Layer_3));
    town->initBackgroundChildren(mapWidth, 0.1f, 1);
    int behind = 0;
    for (engine::Node* piece : town->getChildren()) {
        behind += piece->getLocalZOrder() == -1;
        EXPECT_LT(piece->getPositionX(), town->width + 568);
    }
    EXPECT_EQ(behind, 1);
    EXPECT_GE(town->getChildrenCount(), static_cast<size_t>(FarBackground::pageCount(town->width, 568)) * 7 + 1);

    // A chapter-3 wall narrower than two of its tiles has no plain tile to pick, and no trouble.
    engine::RefPtr<FarBackground> wall(FarBackground::createWithType(Far_Layer_4));
    wall->initBackgroundChildren(10, 0.8f, 3);
    EXPECT_EQ(wall->getChildrenCount() > 0, true);
}

TEST(WorldMap, RealHeroLandsAndALongFallShakesTheMap) {
    testsupport::GameDriver driver;
    engine::RefPtr<GameMap> map(GameMap::create());
    ASSERT_TRUE(map->addMap(std::string(IRONLEAP_TEST_DATA) + "/world/room.tmx"));  // floor top at y 64
    map->initGame();
    Hero* hero = Hero::create(Hero_1);
    ASSERT_NE(hero, nullptr);
    map->addChild(hero, 50);

    // Rising with the jump held: the pass moves the hero and keeps the jump's peak.
    hero->setPosition(200, 90);
    hero->isJumpHeld = true;
    hero->isFirstJumpUsed = 1;
    hero->isSecondJumpUsed = 1;
    hero->velocity = engine::Vec2(0, 300);
    hero->nextPosition = engine::Vec2(200, 100);
    map->checkCollisionsForPlayer(hero, 0);
    EXPECT_EQ(hero->getPosition(), engine::Vec2(200, 100));
    EXPECT_FALSE(hero->isOnGround);
    EXPECT_TRUE(map->isJumping);
    EXPECT_EQ(map->jumpPeak, engine::Vec2(200, 100));

    // Coming down far below a (pretend) high peak with the button released: lands on the floor,
    // the landing resets the jumps, and the map shakes.
    map->jumpPeak = engine::Vec2(200, 600);
    hero->isJumpHeld = false;
    hero->velocity = engine::Vec2(0, -900);
    hero->nextPosition = engine::Vec2(200, 58);
    map->checkCollisionsForPlayer(hero, 0);
    EXPECT_EQ(hero->getPosition(), engine::Vec2(200, 64));
    EXPECT_TRUE(hero->isOnGround);
    EXPECT_EQ(hero->velocity.y, 0);
    EXPECT_EQ(hero->isFirstJumpUsed, 1);
    EXPECT_EQ(hero->isSecondJumpUsed, 0);
    EXPECT_EQ(map->tiledMap->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(map->isJumping);
}
