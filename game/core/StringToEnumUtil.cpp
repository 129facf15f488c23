/*
 * Reads the name list when the instance is first asked for and flattens its groups into one map
 * from name to number. The typed getters all look a name up through getValue and cast the number
 * to their enumeration. A bad entry is logged and skipped, so the other names stay usable.
 */
#include "game/core/StringToEnumUtil.h"

#include <cerrno>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/resource/FileUtils.h"

StringToEnumUtil* StringToEnumUtil::instance_ = nullptr;

namespace {
const char* kNamesFile = "names.plist";

// Strict decimal: a value that is not a whole number is a content error worth naming.
bool parseInt(const std::string& text, int& out) {
    // Without this test empty text would count as 0: strtol reads nothing and leaves end on the
    // terminator.
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // "12x" leaves end on the x and is refused; the INT_MIN and INT_MAX tests matter where long is
    // wider than int.
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

StringToEnumUtil::StringToEnumUtil() {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(kNamesFile)) {
        engine::logError("names", "\"%s\" not found: no type names are known", kNamesFile);
        return;
    }
    list_ = files->getValueMapFromFile(kNamesFile);
    // Sorted group order keeps "the last one read wins" the same on every run.
    std::map<std::string, const engine::Value*> groups;
    // The pointers refer into list_, which must not change while groups is in use.
    for (auto& [groupName, group] : list_) groups[groupName] = &group;
    for (auto& [groupName, group] : groups) {
        if (group->getType() != engine::Value::Type::MAP) {
            engine::logError("names", "\"%s\": entry \"%s\" is not a dictionary", kNamesFile, groupName.c_str());
            continue;
        }
        for (auto& [name, value] : group->asValueMap()) {
            int v = 0;
            std::string text = value.asString();
            if (!parseInt(text, v)) {
                engine::logError("names", "\"%s\": %s/%s is \"%s\", not a whole number", kNamesFile, groupName.c_str(),
                                 name.c_str(), text.c_str());
                continue;
            }
            // If groups "A" and "B" both hold a name, B is read later and its number stays.
            values_[name] = v;
        }
    }
}

StringToEnumUtil* StringToEnumUtil::getInstance() {
    if (!instance_) instance_ = new StringToEnumUtil();
    return instance_;
}

void StringToEnumUtil::destroy() {
    delete instance_;
    // Clearing the pointer lets the next getInstance build a new object, which reads the list
    // again.
    instance_ = nullptr;
}

int StringToEnumUtil::getValue(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) {
        engine::logError("names", "type name \"%s\" is not in %s", name.c_str(), kNamesFile);
        return kMissing;
    }
    return it->second;
}

BaseArmatureType StringToEnumUtil::getBaseArmatureType(const std::string& n) const {
    return static_cast<BaseArmatureType>(getValue(n));
}
GameObjectAIType StringToEnumUtil::getGameObjectAIType(const std::string& n) const {
    return static_cast<GameObjectAIType>(getValue(n));
}
PlatformType StringToEnumUtil::getPlatformType(const std::string& n) const {
    return static_cast<PlatformType>(getValue(n));
}
PlatformAIType StringToEnumUtil::getPlatformAIType(const std::string& n) const {
    return static_cast<PlatformAIType>(getValue(n));
}
PitfallType StringToEnumUtil::getpitfallType(const std::string& n) const {
    return static_cast<PitfallType>(getValue(n));
}
PropersType StringToEnumUtil::getPropersType(const std::string& n) const {
    return static_cast<PropersType>(getValue(n));
}
