// Translates the type names that maps and tables use ("Robot_Warrior", "Gold", "Break_Box1") into
// their codes, from "names.plist": a dictionary of dictionaries (one per enumeration) whose entries
// all go into one flat map, so a name must be unique across them (the last one read wins).
#pragma once
#include <climits>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/Value.h"
#include "game/core/GameTypes.h"

class StringToEnumUtil {
public:
    // The value returned for a name the list lacks (after one log line naming it). No factory
    // builds anything for it.
    static constexpr int kMissing = INT_MIN;

    static StringToEnumUtil* getInstance();
    static void destroy();

    int getValue(const std::string& name) const;
    BaseArmatureType getBaseArmatureType(const std::string& name) const;
    GameObjectAIType getGameObjectAIType(const std::string& name) const;
    PlatformType getPlatformType(const std::string& name) const;
    PlatformAIType getPlatformAIType(const std::string& name) const;
    PitfallType getpitfallType(const std::string& name) const;
    PropersType getPropersType(const std::string& name) const;

    size_t size() const { return values_.size(); }

private:
    StringToEnumUtil();
    engine::ValueMap list_;
    std::unordered_map<std::string, int> values_;
    static StringToEnumUtil* instance_;
};
