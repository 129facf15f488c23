// The level's end on a store that fails or holds extreme values, in the real level scene: a disk
// that fills at any write of the tally leaves the file with all of it or none of it, the game
// says so once, and the tally reaches the file once writes succeed again; coins and counters at
// the int limits stay there instead of wrapping.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "engine/resource/UserDefault.h"
#include "game/data/UserData.h"
#include "game/level/GameLayer.h"
#include "support/FaultyStorage.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using testsupport::GameDriver;

namespace {
std::map<std::string, std::string> fileState(const std::string& dir) {
    std::map<std::string, std::string> all;
    std::string error;
    EXPECT_TRUE(engine::UserDefault::readAll(dir, all, error)) << error;
    return all;
}

std::map<std::string, std::string> gameState() { return engine::UserDefault::getInstance()->values(); }
}  // namespace

TEST(SaveFaults, ADiskFullAtAnyWriteOfTheLevelsTallyKeepsItWholeAndWritesItLater) {
    for (long failAt = 1; failAt <= 6; ++failAt) {
        SCOPED_TRACE(failAt);
        testsupport::FaultyStorage storage;  // before the game opens its store
        GameDriver d;
        GameLayer* layer = testsupport::enterNextLevel(d, 1, 1);
        ASSERT_NE(layer, nullptr);
        layer->addCoins(9);
        layer->setGoldChestName("chest_a");
        const auto before = fileState(d.saveDir());
        d.clearLog();

        storage.failFromWrite(failAt);
        layer->win();
        d.step(2);  // the next frame settles the level
        ASSERT_TRUE(layer->isOver);
        const auto after = fileState(d.saveDir());
        const auto game = gameState();
        EXPECT_TRUE(after == before || after == game) << "the tally reached the file in part";
        int complaints = 0;
        for (const std::string& line : d.logLines()) complaints += line.find("save: cannot write") != std::string::npos;
        EXPECT_EQ(complaints, after == before ? 1 : 0);
        if (after == before) {
            EXPECT_GT(storage.failedWrites(), 0);
        }

        storage.failFromWrite(0);
        d.step(engine::UserDefault::kRetryFrames + 1);
        EXPECT_EQ(fileState(d.saveDir()), gameState());
        EXPECT_EQ(UserData::getInstance()->isGetGoldChest("chest_a"), true);
    }
}

TEST(SaveFaults, CoinsAndCountersAtTheIntLimitsSaturateInTheTally) {
    GameDriver d;
    GameLayer* layer = testsupport::enterNextLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    UserData* data = UserData::getInstance();
    data->saveInterKey(UserData::kCoinsKey, INT_MAX);
    for (const char* id : {"CJ9", "CJ10"}) data->setAchievementCount(id, INT_MAX);
    layer->addCoins(29);
    layer->isWin = true;
    layer->checkAchievements();
    EXPECT_EQ(data->getCurrentCoins(), INT_MAX);
    for (int id = 1; id <= 19; ++id) EXPECT_GE(data->getAchievementCount("CJ" + std::to_string(id)), 0) << id;
}
