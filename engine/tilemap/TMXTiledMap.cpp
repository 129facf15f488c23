#include "engine/tilemap/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* m = new TMXTiledMap();
    if (m->initWithTMXFile(tmxFile)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxText, const std::string& resourcePath) {
    auto* m = new TMXTiledMap();
    if (m->initWithXML(tmxText, resourcePath)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!Node::init()) return false;
    if (!info_.initWithTMXFile(tmxFile)) {
        logError("tmx", "%s", info_.getError().c_str());
        return false;
    }
    return build();
}

bool TMXTiledMap::initWithXML(const std::string& tmxText, const std::string& resourcePath) {
    if (!Node::init()) return false;
    if (!info_.initWithXML(tmxText, resourcePath, "(map text)")) {
        logError("tmx", "%s", info_.getError().c_str());
        return false;
    }
    return build();
}

bool TMXTiledMap::build() {
    float scale = Director::getInstance()->getContentScaleFactor();
    float toPoints = scale > 0 ? 1 / scale : 1;
    mapSize_ = info_.getMapSize();
    tileSize_ = info_.getTileSize() * toPoints;
    setContentSize(Size(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
    objectGroups_ = info_.getObjectGroups();
    int index = 0;
    for (const TMXLayerInfo& l : info_.getLayers()) {
        bool hidden = l.name == kHiddenLayerName;
        if (!hidden && !l.visible) continue;  // invisible layers are not built
        TMXLayer* layer = TMXLayer::create(info_, l);
        if (!layer) return false;
        if (hidden) {
            if (!hiddenLayer_) hiddenLayer_ = layer;
            continue;
        }
        addChild(layer, index, index);
        ++index;
    }
    // The layer nodes copied their tiles; the map keeps the rest of the description.
    for (TMXLayerInfo& l : info_.getLayers()) std::vector<uint32_t>().swap(l.tiles);
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (Node* c : children_)
        if (auto* l = dynamic_cast<TMXLayer*>(c); l && l->getLayerName() == name) return l;
    if (hiddenLayer_ && hiddenLayer_->getLayerName() == name) return hiddenLayer_.get();
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) {
    for (auto& g : objectGroups_)
        if (g.getGroupName() == name) return &g;
    return nullptr;
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    auto it = info_.getProperties().find(name);
    return it == info_.getProperties().end() ? Value() : it->second;
}

ValueMap TMXTiledMap::getPropertiesForGID(uint32_t gid) const {
    const ValueMap* p = info_.getTileProperties(gid);
    return p ? *p : ValueMap();
}

}  // namespace engine
