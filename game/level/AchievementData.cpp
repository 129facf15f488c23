/*
 * Fills a named counter with its target and starts its count at zero.
 */
#include "game/level/AchievementData.h"

AchievementData* AchievementData::create(const std::string& name, int target) {
    return engine::createAutoreleased<AchievementData>(name, target);
}

bool AchievementData::init(const std::string& n, int t) {
    name = n;
    target = t;
    count = 0;
    return true;
}
