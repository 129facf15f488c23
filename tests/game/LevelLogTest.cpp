// What a level says and where its chest coins go: the table loader's own line for a table that is
// loaded already, unknown object codes named unknown, and the chest's coin shower drawn in front.
#include <gtest/gtest.h>

#include <functional>

#include "game/actors/Hero.h"
#include "game/level/GameLayer.h"
#include "game/level/GameObjectFactory.h"
#include "game/world/GameMap.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/LogCapture.h"

using testsupport::GameDriver;

TEST(LevelLog, ASecondLevelFindsItsTablesLoadedAndSaysSo) {
    GameDriver d;
    ASSERT_NE(testsupport::enterLevel(d, 1, 1), nullptr);
    // Capture begins once level 1-1 is up, so the lines searched below come from entering 1-2 and
    // not from the first load.
    testsupport::LogCapture log;
    GameLayer* second = testsupport::enterNextLevel(d, 1, 2);
    const std::string out = log.all();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(out.find("Table achievement is already exist."), std::string::npos) << out;
    EXPECT_NE(out.find("Table drops is already exist."), std::string::npos) << out;
    // A check for absence passes on any text the loader never prints, so this spelling has to
    // change together with the loader's message.
    EXPECT_EQ(out.find("succed"), std::string::npos) << out;
}

TEST(LevelLog, UnknownObjectCodesAreNamedUnknown) {
    GameDriver d;
    // Each call is wrapped in a function so that building the table runs nothing; the factory is
    // called inside the loop, after the log is cleared.
    struct Case {
        std::function<void()> make;
        const char* line;
    } cases[] =
        {
            {[] { GameObjectFactory::getInstance()->createPitfallObject(static_cast<PitfallType>(99)); },
             "factory: unknown trap type 99; trap skipped"},
            {[] { GameObjectFactory::getInstance()->createArmatureObject(Mouse, static_cast<GameObjectAIType>(77)); },
             "factory: unknown AI type 77; actor of armature type"},
            {[] {
        GameObjectFactory::getInstance()->createPlatformObject(static_cast<PlatformType>(0),
                                                               static_cast<PlatformAIType>(42));
             },
             "factory: unknown platform AI type 42; platform skipped"},
    };
    for (const Case& c : cases) {
        // Without this, a line logged by an earlier case could satisfy or fail the checks of a
        // later one.
        d.clearLog();
        c.make();
        EXPECT_TRUE(d.logContains(c.line)) << ::testing::PrintToString(d.logLines());
        // An out-of-range code such as 99 must not be reported as a known kind that still awaits
        // its code.
        EXPECT_FALSE(d.logContains("not built yet")) << ::testing::PrintToString(d.logLines());
    }
}

TEST(LevelLog, TheChestsCoinShowerIsDrawnInFrontOfTheHero) {
    GameDriver d;
    GameLayer* layer = testsupport::enterLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    Hero* hero = layer->getMyHero();
    const size_t before = layer->gameMap->getChildrenCount();
    hero->coinsExport();
    // This has to stop the test on failure: the lines below take the map's last child to be the
    // new coin.
    ASSERT_EQ(layer->gameMap->getChildrenCount(), before + 1) << "the coin goes beside the hero, on the map node";
    const engine::Node* coin = layer->gameMap->getChildren().back();
    // The order is relative to the hero's: a hero at 5 would need a coin at 1005.
    EXPECT_EQ(coin->getLocalZOrder(), hero->getLocalZOrder() + 1000);
}
