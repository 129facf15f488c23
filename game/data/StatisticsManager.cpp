/*
 * Turns purchases, deaths and coin rewards into analytics events, writing a log line before
 * sending each one.
 */
#include "game/data/StatisticsManager.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "host/Analytics.h"

StatisticsManager* StatisticsManager::getInstance() {
    static StatisticsManager* instance = new StatisticsManager();
    return instance;
}

void StatisticsManager::updateBuyList(int kind, int index) {
    char id[32];
    // The kind and index are part of the event name, so kind 2, index 3 is sent as buy_2_3. Two
    // ints of the greatest length need 28 bytes with the terminator, which fits.
    std::snprintf(id, sizeof id, "buy_%d_%d", kind, index);
    engine::log("buy %d %d", kind, index);
    host::Analytics::getInstance()->event(id);
}

void StatisticsManager::updateDieTimes(int chapter, int level) {
    engine::log("die_times %d", level);
    host::Analytics::getInstance()->event(
        "die_times", {{"chapterId", std::to_string(chapter)}, {"levelId", std::to_string(level)}}, 0);
}

void StatisticsManager::updateGold(int coins) {
    engine::log("reward_conis %d", coins);
    host::Analytics::getInstance()->event("reward_conis", {{"gold", std::to_string(coins)}}, 0);
}
