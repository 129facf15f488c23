// The game on a store that fails, is locked or holds extreme values: a disk that fills at any
// write of a level's tally leaves the file with all of it or none of it, the game says so once,
// and the tally reaches the file once writes succeed again; a locked store holds up no frame;
// coins and counters at the int limits stay there instead of wrapping.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include <sqlite3.h>

#include "engine/resource/UserDefault.h"
#include "game/data/UserData.h"
#include "game/level/GameLayer.h"
#include "support/FaultyStorage.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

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

// The program on a store another program keeps locked: it plays on (each write used to hold the
// frame two seconds), says so once, and at exit names what it could not write; the store is
// left as it was.
TEST(SaveFaults, AHeadlessRunOnALockedStorePlaysOnAndSaysSoOnce) {
    testsupport::TempDir dir;
    auto first = testsupport::runIronleap({"--headless", "--no-render", "--frames", "10", "--save", dir.path()});
    ASSERT_EQ(first.status, 0) << first.err;
    const auto before = fileState(dir.path());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / engine::UserDefault::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto locked = testsupport::runIronleap(
        {"--headless", "--no-render", "--save", dir.path(), "--level", "1-1", "--frames", "120"});
    auto inspected = testsupport::runIronleap({"--save", dir.path(), "--print-save"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(locked.status, 0) << locked.err;
    EXPECT_NE(locked.out.find("result none frames="), std::string::npos) << locked.out;  // played into the level
    size_t complaints = 0;
    for (size_t at = 0; (at = locked.err.find("save: ", at)) != std::string::npos; ++at) ++complaints;
    EXPECT_EQ(complaints, 2u) << locked.err;  // locked, then what was lost at exit
    EXPECT_NE(locked.err.find("is locked by another program"), std::string::npos) << locked.err;
    EXPECT_NE(locked.err.find("could not be written"), std::string::npos) << locked.err;
    EXPECT_EQ(inspected.status, 0) << inspected.err;
    EXPECT_EQ(fileState(dir.path()), before);
}
