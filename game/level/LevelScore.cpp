/*
 * Counts what happens during one play and turns it into save data at the end. reset has to run
 * first, since the counters that addCoins and addAchievementDataCount raise exist only after it.
 * settle reads those counters and leaves them in place, so it belongs once at the end of a play; a
 * second call would pay the coins again.
 */
#include "game/level/LevelScore.h"

#include "engine/base/Log.h"
#include "game/data/Table.h"
#include "game/data/UserData.h"
#include "game/world/MapObjectClasses.h"

// The Tiled project offers a stand for each achievement.
static_assert(MapObjectClasses::kHomeAchievements == LevelScore::kAchievementCount);

void LevelScore::reset(Table* achievementTable) {
    killedEnemies = levelCoins = shakenCoinsPicked = goldChestCount = 0;
    goldChestNames = {};
    achievements.clear();
    for (int i = 1; i <= kAchievementCount; ++i) {
        std::string name = "CJ" + std::to_string(i);
        int target = achievementTable ? achievementTable->GetDataAsInt(name, "MaxCount") : 0;
        achievements[name] = AchievementData::create(name, target);
    }
}

void LevelScore::addCoins(int n) {
    levelCoins += n;
    addAchievementDataCount("CJ10", n);
    addAchievementDataCount("CJ9", n);
}

int LevelScore::getCoinsCount() const {
    auto it = achievements.find("CJ9");
    // Gives 0 before the first reset, when there is no counter yet.
    return it == achievements.end() ? 0 : it->second->count;
}

void LevelScore::setGoldChestName(const std::string& name) {
    for (std::string& slot : goldChestNames)
        if (slot.empty()) {
            slot = name;
            return;
        }
}

void LevelScore::addAchievementDataCount(const std::string& name, int n) {
    auto it = achievements.find(name);
    if (it != achievements.end()) it->second->count += n;
}

int LevelScore::getStarCount(bool won, bool fullHealth) const {
    int stars = won ? 1 : 0;
    if (goldChestCount == 3) ++stars;
    if (fullHealth) ++stars;
    return stars;
}

void LevelScore::settle(bool won, bool neverHurt) {
    UserData* data = UserData::getInstance();
    if (won) {
        // This and the chest count below go in before the loop, which carries the counters into
        // the save data.
        if (neverHurt) addAchievementDataCount("CJ3", 1);
        for (const std::string& name : goldChestNames) {
            if (name.empty()) continue;
            data->setGoldChest(name);
            addAchievementDataCount("CJ5", 1);
        }
        for (auto& [name, counter] : achievements) {
            int total = UserData::saturatingAdd(data->getAchievementCount(name), counter->count);
            // Progress stops at the target: 95 saved plus 10 now against a target of 100 stores
            // 100, not 105.
            if (total >= counter->target) {
                engine::log("finish %s", name.c_str());
                data->setAchievementCount(name, counter->target);
            } else {
                data->setAchievementCount(name, total);
            }
        }
        int n = getCoinsCount();
        engine::log("win addcoins %d", n);
        data->addCurrentCoins(n);
        // The loop has written CJ4 too, so this fixed 1 comes after it to be the value that stays.
        if (goldChestCount > 0) data->setAchievementCount("CJ4", 1);
        engine::log("current coins %d", data->getCurrentCoins());
    } else {
        // The cast drops the fraction: 25 coins with 4 shaken out give (25 - 4) * 0.5 = 10.5,
        // which pays 10.
        int n = static_cast<int>((getCoinsCount() - shakenCoinsPicked) * 0.5);
        engine::log("fail addcoins %d", n);
        data->addCurrentCoins(n);
        engine::log("current coins %d", data->getCurrentCoins());
    }
}
