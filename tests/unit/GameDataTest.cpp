// Text and number helpers, the data manager's table reads and the analytics events, on the real
// baked tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/SceneFlow.h"
#include "game/data/CSVReader.h"
#include "game/data/DbManager.h"
#include "game/data/GameUtil.h"
#include "game/data/StatisticsManager.h"
#include "game/data/TableManager.h"
#include "host/Analytics.h"

// mySplit cuts at the first space only, so "1 2 3" gives "1" and "2 3". Text without a space goes
// whole into both outputs, and empty text empties both.
TEST(GameUtil, SplitAndNumberReads) {
    struct Split {
        const char* text;
        const char* first;
        const char* second;
    } splits[] = {
        {"120 300", "120", "300"},
        {"120", "120", "120"},
        {"1 2 3", "1", "2 3"},
        {"", "", ""},
    };
    GameUtil* u = GameUtil::getInstance();
    for (const Split& s : splits) {
        // The two outputs start with different junk, so a call that leaves either of them
        // unwritten fails, even for the empty text.
        std::string a = "x", b = "y";
        u->mySplit(s.text, a, b);
        EXPECT_EQ(a, s.first) << s.text;
        EXPECT_EQ(b, s.second) << s.text;
    }
    // stringToInt skips leading blanks, reads digits up to the first other character and gives 0
    // when there is no number. A result of 0 therefore does not tell "0" from unreadable text.
    struct Num {
        const char* text;
        int value;
    } nums[] = {{"1800", 1800}, {"", 0}, {" 12abc", 12}, {"-3", -3}, {"x1", 0}};
    for (const Num& n : nums) EXPECT_EQ(u->stringToInt(n.text), n.value) << n.text;
    EXPECT_EQ(u->stringCat("weapon", 3), "weapon_3");
    EXPECT_EQ(u->intToString(-42), "-42");
}

TEST(DbManager, ReadsShopRowsAndTheChaptersEnemyTable) {
    // The table has to be loaded under this name first, because the read below finds it by name.
    CSVReader::Instance()->LoadCSV("HeroTable", "tables/HeroTable.csv");
    // Filled with "?" so that a row the read did not write shows up in the comparison.
    std::vector<std::string> prices(4, "?");
    DbManager::getInstance()->loadDataFromCsvFile("HeroTable", "PRICE", 4, prices);
    EXPECT_EQ(prices, (std::vector<std::string>{"0", "12000", "12000", "12000"}));

    // A read from an unknown table must leave the caller's vector as it was, neither emptied nor
    // resized.
    std::vector<std::string> untouched = {"keep"};
    DbManager::getInstance()->loadDataFromCsvFile("NoSuchTable", "PRICE", 4, untouched);
    EXPECT_EQ(untouched, std::vector<std::string>{"keep"});

    // Chapter 5 has no table of its own and must fall back to the one of chapter 1.
    struct Case {
        int chapter;
        const char* table;
    } cases[] = {{1, "enemy_config1"}, {2, "enemy_config2"}, {3, "enemy_config3"}, {5, "enemy_config1"}};
    // BigLevel is a global that other code reads too, so the value found here is put back after
    // the loop.
    int saved = BigLevel;
    for (const Case& c : cases) {
        BigLevel = c.chapter;
        // Runs after BigLevel is set, since the chapter decides which enemy table the reads below
        // go to.
        DbManager::getInstance()->initGameDB();
        ASSERT_NE(TableManager::Instance()->FindTable(c.table), nullptr) << c.table;
        std::string hp = DbManager::getInstance()->readFromEnemyCsv("E_Robot", "HP");
        EXPECT_EQ(hp, TableManager::Instance()->FindTable(c.table)->GetDataAsString("E_Robot", "HP"));
        // Two empty cells would pass the comparison above; stringToInt turns an empty one into 0,
        // which fails here.
        EXPECT_GT(GameUtil::getInstance()->stringToInt(hp), 0);
    }
    BigLevel = saved;
}

namespace {
// Flattens each analytics call into one line of text, so one comparison checks ids, values and
// order together.
struct Recorder : host::Analytics {
    std::vector<std::string> calls;
    void start(const std::string& k, const std::string& c) override { calls.push_back("start " + k + " " + c); }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void event(const std::string& id, const std::string& label) override { calls.push_back(id + "|" + label); }
    // Attributes are joined as "|key=value" and the counter comes last, as in
    // "die_times|chapterId=2|levelId=5|0".
    void event(const std::string& id, const Attributes& a, int counter) override {
        std::string s = id;
        for (const auto& [k, v] : a) s += "|" + k + "=" + v;
        calls.push_back(s + "|" + std::to_string(counter));
    }
    void end() override { calls.push_back("end"); }
};
}  // namespace

TEST(StatisticsManager, EventIdsAndAttributes) {
    Recorder rec;
    host::Analytics::setInstance(&rec);
    StatisticsManager* s = StatisticsManager::getInstance();
    s->updateBuyList(2, 2);
    s->updateBuyList(4, 0);
    s->updateDieTimes(2, 5);
    s->updateGold(3);
    // The recorder lives on this test's stack, so it is unhooked before it goes out of scope.
    host::Analytics::setInstance(nullptr);
    // The ids are compared letter for letter as they are sent, "reward_conis" included. A buy
    // event carries an empty label, hence the bar at its end.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"buy_2_2|", "buy_4_0|", "die_times|chapterId=2|levelId=5|0",
                                                   "reward_conis|gold=3|0"}));
}
