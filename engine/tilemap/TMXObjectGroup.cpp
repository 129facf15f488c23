/*
 * Looks up an object layer's properties and objects by name; lookups return copies, and a miss
 * gives an empty Value or ValueMap instead of failing.
 */
#include "engine/tilemap/TMXObjectGroup.h"

namespace engine {

Value TMXObjectGroup::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value() : it->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const auto& o : objects_) {
        const ValueMap& m = o.asValueMap();
        auto it = m.find("name");
        if (it != m.end() && it->second.asString() == name) return m;
    }
    return {};
}

}  // namespace engine
