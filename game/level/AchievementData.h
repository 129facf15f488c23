// One per-level achievement counter ("CJ1".."CJ19"): counted during a play and settled into the
// stored progress when the level ends.
#pragma once
#include <string>

#include "engine/base/Ref.h"

class AchievementData : public engine::Ref {
public:
    static AchievementData* create(const std::string& name, int target);
    bool init(const std::string& name, int target);
    ~AchievementData() override = default;

    std::string name;
    int target = 0;
    int count = 0;
};
