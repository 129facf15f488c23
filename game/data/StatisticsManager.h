// Reports a few gameplay events to the analytics service: purchases, deaths and coin rewards.
// It only names the events and builds their attributes; nothing is stored or read back.
#pragma once
#include "engine/base/Ref.h"

class StatisticsManager : public engine::Ref {
public:
    static StatisticsManager* getInstance();

    // kind: 1 weapon, 2 hero, 3 decoration, 4 life; index as the shop numbers it.
    void updateBuyList(int kind, int index);
    void updateDieTimes(int chapter, int level);
    void updateGold(int coins);

private:
    StatisticsManager() = default;
};
