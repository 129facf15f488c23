/*
 * Turns a parsed TMX description into scene nodes: tile layers, image layer sprites and tile
 * object sprites, all children of the map. Both ways in, file or text, run the node's own init,
 * then the parser, then build(), and a failure at any step stops the load. build() makes the tile
 * layers first, because their count before each place in the file gives the other two kinds their
 * z. The getters afterwards answer from the children, the copied object groups and the parsed
 * description.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/tilemap/ColourKeyedTexture.h"

namespace engine {

// Only a map that loaded goes to the autorelease pool, so the delete on failure is its one
// release. The caller gets null or a map it must retain or add to a parent to keep.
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
    // "(map text)" stands where a file name would in the parser's error messages.
    if (!info_.initWithXML(tmxText, resourcePath, "(map text)")) {
        logError("tmx", "%s", info_.getError().c_str());
        return false;
    }
    return build();
}

bool TMXTiledMap::build() {
    float scale = Director::getInstance()->getContentScaleFactor();
    // A scale factor of zero or less counts as 1, which avoids a division by zero.
    float toPoints = scale > 0 ? 1 / scale : 1;
    mapSize_ = info_.getMapSize();
    tileSize_ = info_.getTileSize() * toPoints;
    // The map's size is in tiles and the tile size in points: 30 x 20 tiles of 32 pixels at scale
    // factor 2 are 16 points each, so the content is 480 x 320.
    setContentSize(Size(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
    // getObjectGroup() hands out pointers into this copy, so changes made through them do not
    // reach info_ or the sprites built below.
    objectGroups_ = info_.getObjectGroups();
    int index = 0;
    std::vector<int> builtBefore;  // tile layer children made before the k-th tile layer of the file
    for (const TMXLayerInfo& l : info_.getLayers()) {
        builtBefore.push_back(index);
        // The layer with this name is built even when marked invisible, but is never added as a
        // child; the first one found is kept for getLayer().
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
    // One entry more than there are tile layers, for what comes after the last. With layers A,
    // invisible B and C the list is 0, 1, 1, 2; something after B reads entry 2 and gets z 1 - 1 =
    // 0, above A and below C.
    builtBefore.push_back(index);
    // Image layers sit between the tile layers they came between in the file: z of the tile layer
    // before them, added after it. They take no index or tag, so the tile layers keep theirs.
    for (const TMXImageLayerInfo& l : info_.getImageLayers()) {
        if (!l.visible || l.source.empty()) continue;
        // Black is colour 0, so the test is >= 0; -1 means no colour key.
        Texture2D* keyed = l.transColor >= 0 && Director::getInstance()->getTextureCache()
                               ? colourKeyedTexture(*Director::getInstance()->getTextureCache(), l.source, l.transColor)
                               : nullptr;
        Sprite* first = keyed ? Sprite::createWithTexture(keyed) : Sprite::create(l.source);
        if (!first) continue;  // the loader has warned
        const Size img = first->getContentSize();
        if (img.width <= 0 || img.height <= 0) continue;
        const Size mapPts = getContentSize();
        const float left = l.offset.x * toPoints, top = mapPts.height + l.offset.y * toPoints;
        // Repeated layers fill the map from their offset in both directions along the repeat.
        int nx = 1, ny = 1;
        float x0 = left, y0 = top;
        if (l.repeatX) {
            // Steps back by whole pictures until the start is in (-width, 0]: with left 50 and
            // width 100, x0 is -50, and a 480 point map then needs ceil(530 / 100) = 6 columns.
            x0 = left - std::ceil(left / img.width) * img.width;
            nx = std::min(256, static_cast<int>(std::ceil((mapPts.width - x0) / img.width)));
        }
        if (l.repeatY) {
            // The same upwards, as rows run down from y0: with map height 320, top 280 and picture
            // height 100, y0 is 380 and four rows reach -20.
            y0 = top + std::ceil((mapPts.height - top) / img.height) * img.height;
            ny = std::min(256, static_cast<int>(std::ceil(y0 / img.height)));
        }
        const int z = builtBefore[static_cast<size_t>(
                          std::min<int>(l.tileLayersBelow, static_cast<int>(builtBefore.size()) - 1))] -
                      1;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                // The sprite made to measure the picture becomes the first copy; the others share
                // its texture.
                Sprite* s = i == 0 && j == 0 ? first : Sprite::createWithTexture(first->getTexture());
                if (!s) continue;
                // Anchored at the top left, since left and top, x0 and y0 all name that corner.
                s->setAnchorPoint(Vec2(0, 1));
                s->setPosition(Vec2(x0 + i * img.width, y0 - j * img.height));
                s->setOpacity(l.opacity);
                s->setName(l.name);
                addChild(s, z);
            }
    }
    // Tile objects show their tile as Tiled draws them: the picture's bottom-left corner at the
    // object's position, stretched to its size, turned clockwise about that corner, flipped as its
    // gid says; among the tile layers where their group came in the file.
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (const TMXObjectGroup& g : info_.getObjectGroups()) {
        if (!g.isVisible() || !cache) continue;
        const int z = builtBefore[static_cast<size_t>(
                          std::min<int>(g.getTileLayersBelow(), static_cast<int>(builtBefore.size()) - 1))] -
                      1;
        for (const Value& v : g.getObjects()) {
            const ValueMap& o = v.asValueMap();
            auto gidAt = o.find("gid");
            if (gidAt == o.end()) continue;
            // An object without a "visible" entry counts as shown.
            if (auto vis = o.find("visible"); vis != o.end() && !vis->second.asBool()) continue;
            // A gid with its top flag bit set is negative as an int; the cast gives the same bits
            // back unsigned, so the flag tests below work.
            const uint32_t gid = static_cast<uint32_t>(gidAt->second.asInt());
            const TMXTilesetInfo* ts = info_.getTilesetForGID(gid);
            if (!ts) continue;
            Texture2D* texture = nullptr;
            Rect rect;
            // A tile with a picture of its own uses it; otherwise its rectangle is cut from the
            // tileset's shared image. The flag bits must be masked off for either lookup.
            if (const TMXTileImage* ti = ts->getTileImage(gid & kTileGIDMask)) {
                texture = colourKeyedTexture(*cache, ti->source, ti->transColor);
                rect = ti->rect;
            } else if (!ts->imageSource.empty()) {
                texture = colourKeyedTexture(*cache, ts->imageSource, ts->transColor);
                rect = ts->getRectForGID(gid & kTileGIDMask);
            }
            if (!texture || rect.size.width <= 0 || rect.size.height <= 0) continue;
            const Rect inPoints(rect.origin.x * toPoints, rect.origin.y * toPoints, rect.size.width * toPoints,
                                rect.size.height * toPoints);
            Sprite* s = Sprite::createWithTexture(texture, inPoints);
            if (!s) continue;
            auto number = [&](const char* key, float def) {
                auto it = o.find(key);
                return it == o.end() ? def : it->second.asFloat();
            };
            const float w = number("width", rect.size.width), h = number("height", rect.size.height);
            s->setAnchorPoint(Vec2(0, 0));
            s->setPosition(Vec2((number("x", 0) + g.getPositionOffset().x) * toPoints,
                                (number("y", 0) + g.getPositionOffset().y) * toPoints));
            // Both sizes are in pixels, so the ratio needs no toPoints: a 32 pixel tile on an
            // object 64 wide gets scale 2 whatever the scale factor.
            s->setScale(w / rect.size.width, h / rect.size.height);
            s->setRotation(number("rotation", 0));
            s->setFlippedX((gid & kTileFlippedHorizontally) != 0);
            s->setFlippedY((gid & kTileFlippedVertically) != 0);
            s->setOpacity(g.getOpacity());
            s->setName(o.count("name") ? o.at("name").asString() : std::string());
            addChild(s, z);
        }
    }
    // The layer nodes copied their tiles; the map keeps the rest of the description.
    for (TMXLayerInfo& l : info_.getLayers()) std::vector<uint32_t>().swap(l.tiles);
    return true;
}

// The children also include sprites, which the cast skips. The hidden layer is not a child, so it
// is looked up separately, after them.
TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (Node* c : children_)
        if (auto* l = dynamic_cast<TMXLayer*>(c); l && l->getLayerName() == name) return l;
    if (hiddenLayer_ && hiddenLayer_->getLayerName() == name) return hiddenLayer_.get();
    return nullptr;
}

// The first group of that name wins. The pointer leads into the map's own list, so it must not
// outlive the map.
TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) {
    for (auto& g : objectGroups_)
        if (g.getGroupName() == name) return &g;
    return nullptr;
}

// An unknown name gives a default Value, not an error.
Value TMXTiledMap::getProperty(const std::string& name) const {
    auto it = info_.getProperties().find(name);
    return it == info_.getProperties().end() ? Value() : it->second;
}

// Returns a copy, empty when the tile has no properties, so callers need no null check.
ValueMap TMXTiledMap::getPropertiesForGID(uint32_t gid) const {
    const ValueMap* p = info_.getTileProperties(gid);
    return p ? *p : ValueMap();
}

}  // namespace engine
