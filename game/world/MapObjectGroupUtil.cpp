/*
 * Reads the text properties of a map object as numbers, vectors and rectangles, and completes
 * objects that rely on a designer's class. The readers go through getValue, so its fallback covers
 * them all. They do not look up classes themselves: a caller that wants class defaults calls
 * withClassDefaults first and reads from the dictionary it returns.
 */
#include "game/world/MapObjectGroupUtil.h"

#include <cstdlib>
#include <cstring>

#include "game/world/MapObjectClasses.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

MapObjectGroupUtil* MapObjectGroupUtil::instance_ = nullptr;

MapObjectGroupUtil* MapObjectGroupUtil::getInstance() {
    if (!instance_) instance_ = new MapObjectGroupUtil();
    return instance_;
}

void MapObjectGroupUtil::destroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

Value MapObjectGroupUtil::getValue(const ValueMap& properties, const std::string& key) const {
    auto it = properties.find(key);
    return it == properties.end() ? Value("0") : it->second;
}

Vec2 MapObjectGroupUtil::getVectorsByStr(const std::string& text) const {
    size_t space = text.find(' ');
    if (space == std::string::npos) {
        float v = std::strtof(text.c_str(), nullptr);
        return Vec2(v, v);
    }
    // "0 100" gives (0, 100). Only the first space splits, and strtof stops at the first character
    // that is not part of a number, so a third number is ignored.
    return Vec2(std::strtof(text.substr(0, space).c_str(), nullptr),
                std::strtof(text.substr(space + 1).c_str(), nullptr));
}

Vec2 MapObjectGroupUtil::getVectorsByKey(const ValueMap& properties, const std::string& key) const {
    return getVectorsByStr(getValue(properties, key).asString());
}

Vec2 MapObjectGroupUtil::getObjectPos(const ValueMap& properties) const {
    return Vec2(getValue(properties, "x").asFloat(), getValue(properties, "y").asFloat());
}

engine::Rect MapObjectGroupUtil::getObjectRect(const ValueMap& properties) const {
    return engine::Rect(getValue(properties, "x").asFloat(), getValue(properties, "y").asFloat(),
                        getValue(properties, "width").asFloat(), getValue(properties, "height").asFloat());
}

// The result refers either to `o` or to `filled`, so both must outlive its use.
const ValueMap& MapObjectGroupUtil::withClassDefaults(const ValueMap& o, const char* group, ValueMap& filled) {
    auto type = o.find("type");
    if (type == o.end()) return o;
    const MapObjectClasses::Class* cls = MapObjectClasses::find(type->second.asString());
    if (!cls || std::strcmp(cls->group, group) != 0) return o;
    // An empty default says nothing the missing property does not: it stays missing.
    bool missing = false;
    for (const auto& m : cls->members) missing = missing || (!m.value.empty() && o.find(m.name) == o.end());
    if (!missing) return o;
    filled = o;
    // try_emplace keeps what the object sets itself: a "New_Fire" with AT_TIME 2 keeps 2 and gains
    // LOOP_TIME 3.
    for (const auto& m : cls->members)
        if (!m.value.empty()) filled.try_emplace(m.name, Value(m.value));
    return filled;
}
