// Reads a map object's property dictionary as numbers, vectors, positions and rectangles. A missing
// property reads as the text "0", so numbers give 0 and vectors (0, 0).
#pragma once
#include <string>

#include "engine/base/Types.h"
#include "engine/base/Value.h"

class MapObjectGroupUtil {
public:
    static MapObjectGroupUtil* getInstance();
    static void destroyInstance();

    engine::Value getValue(const engine::ValueMap& properties, const std::string& key) const;
    // "x y" gives (x, y); text without a space gives both from the whole text ("7" is (7, 7)).
    engine::Vec2 getVectorsByStr(const std::string& text) const;
    engine::Vec2 getVectorsByKey(const engine::ValueMap& properties, const std::string& key) const;
    engine::Vec2 getObjectPos(const engine::ValueMap& properties) const;
    engine::Rect getObjectRect(const engine::ValueMap& properties) const;

    // An object whose "type" names one of the designers' classes (MapObjectClasses.h) of `group`
    // gets the class's defaults for the properties it leaves out, in `filled`; otherwise the object
    // itself comes back.
    static const engine::ValueMap& withClassDefaults(const engine::ValueMap& object, const char* group,
                                                     engine::ValueMap& filled);

private:
    MapObjectGroupUtil() = default;
    static MapObjectGroupUtil* instance_;
};
