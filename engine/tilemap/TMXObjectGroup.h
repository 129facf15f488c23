// An object layer of a TMX map. Each object is a ValueMap whose "x", "y", "width" and "height" are
// its rectangle in map space (points, origin bottom-left, y up), plus "name", "type", "id" and, when
// present, "gid", "rotation", "points"/"polylinePoints", "ellipse"/"point"; the custom properties
// sit beside them.
#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace engine {

class TMXObjectGroup {
public:
    const std::string& getGroupName() const { return groupName_; }
    void setGroupName(const std::string& n) { groupName_ = n; }
    const Vec2& getPositionOffset() const { return offset_; }
    void setPositionOffset(const Vec2& o) { offset_ = o; }
    const ValueMap& getProperties() const { return properties_; }
    ValueMap& getProperties() { return properties_; }
    Value getProperty(const std::string& name) const;
    const ValueVector& getObjects() const { return objects_; }
    ValueVector& getObjects() { return objects_; }
    // The first object with this "name", or an empty map.
    ValueMap getObject(const std::string& name) const;
    // How the group is drawn (its tile objects): shown or not, its opacity, and how many tile
    // layers come before it in the file (its place among them).
    bool isVisible() const { return visible_; }
    uint8_t getOpacity() const { return opacity_; }
    int getTileLayersBelow() const { return tileLayersBelow_; }
    void setDrawing(bool visible, uint8_t opacity, int tileLayersBelow) {
        visible_ = visible;
        opacity_ = opacity;
        tileLayersBelow_ = tileLayersBelow;
    }

private:
    std::string groupName_;
    Vec2 offset_;
    ValueMap properties_;
    ValueVector objects_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    int tileLayersBelow_ = 0;
};

}  // namespace engine
