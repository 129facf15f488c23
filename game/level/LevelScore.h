// What one play of a level counts and how it is settled: the coins picked up, the gold chests
// opened and their names, the kills, the nineteen achievement counters of this play, the stars,
// and at the end the coins and achievement progress written into the save data (all of it on a
// win, half the coins, without those shaken out of a chest, on a loss).
#pragma once
#include <array>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "game/level/AchievementData.h"

class Table;

class LevelScore {
public:
    static constexpr int kAchievementCount = 19;

    std::map<std::string, engine::RefPtr<AchievementData>> achievements;  // "CJ1".."CJ19" of this play
    int killedEnemies = 0;
    int levelCoins = 0;
    int shakenCoinsPicked = 0;
    int goldChestCount = 0;
    std::array<std::string, 3> goldChestNames;

    // A fresh play: every count zero, one counter per achievement with its target from the
    // "achievement" table (0 without the table).
    void reset(Table* achievementTable);

    // Coins picked up in this play; they count towards two achievements too.
    void addCoins(int n);
    int getCoinsCount() const;  // this play's "CJ9" count
    // Fills the next free of the three chest names; a fourth is ignored.
    void setGoldChestName(const std::string& name);
    // Adds to a counter of this play; an unknown name changes nothing.
    void addAchievementDataCount(const std::string& name, int n);
    // One for the win, one for all three gold chests, one for finishing at full health.
    int getStarCount(bool won, bool fullHealth) const;
    // The end of the level: settles the counts into the save data.
    void settle(bool won, bool neverHurt);
};
