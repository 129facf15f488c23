// A TMX map as a node: one TMXLayer child per visible tile layer (child index, z-order and tag
// counting from 0 in file order), the object groups and the map's properties.
// A layer named "hidden" is the exception: it is not added as a child (and takes no index); the
// map keeps it in a member so the game can place it elsewhere (under a clipping node).
#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXObjectGroup.h"

namespace engine {

class TMXTiledMap : public Node {
public:
    static constexpr const char* kHiddenLayerName = "hidden";

    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& tmxText, const std::string& resourcePath);
    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxText, const std::string& resourcePath);

    // A layer by name: one of the children, or the "hidden" layer. Null when there is none.
    TMXLayer* getLayer(const std::string& name) const;
    TMXLayer* getHiddenLayer() const { return hiddenLayer_.get(); }
    TMXObjectGroup* getObjectGroup(const std::string& name);
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return objectGroups_; }
    Size getMapSize() const { return mapSize_; }    // tiles
    Size getTileSize() const { return tileSize_; }  // points
    const ValueMap& getProperties() const { return info_.getProperties(); }
    Value getProperty(const std::string& name) const;
    // Properties of a tile by GID (flag bits ignored); empty when it has none.
    ValueMap getPropertiesForGID(uint32_t gid) const;
    const TMXMapInfo& getMapInfo() const { return info_; }

private:
    bool build();

    TMXMapInfo info_;
    RefPtr<TMXLayer> hiddenLayer_;
    std::vector<TMXObjectGroup> objectGroups_;
    Size mapSize_, tileSize_;
};

}  // namespace engine
