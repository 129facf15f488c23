// One tile layer of a map as a node. Tile coordinates are (column, row) with row 0 the top row;
// the node's own space is the layer's area in points, origin bottom-left. Drawn as quads, only the
// tiles inside the visible rectangle, one renderer command per tileset.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayerInfo.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace engine {

class TMXMapInfo;
class Texture2D;

class TMXLayer : public Node {
public:
    static TMXLayer* create(const TMXMapInfo& map, const TMXLayerInfo& layer);
    bool init(const TMXMapInfo& map, const TMXLayerInfo& layer);

    const std::string& getLayerName() const { return name_; }
    Size getLayerSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }  // tiles
    const Size& getMapTileSize() const { return tileSize_; }                                             // points
    const ValueMap& getProperties() const { return properties_; }
    Value getProperty(const std::string& name) const;

    // The GID at a tile coordinate without its flag bits (0: empty or outside the layer); `flags`
    // receives the flip bits when given.
    uint32_t getTileGIDAt(const Vec2& tileCoord, uint32_t* flags = nullptr) const;
    // Sets the GID (flag bits included, or given apart). Outside the layer: nothing happens.
    void setTileGID(uint32_t gid, const Vec2& tileCoord);
    void setTileGID(uint32_t gid, const Vec2& tileCoord, uint32_t flags);
    void removeTileAt(const Vec2& tileCoord);
    // Bottom-left corner of the tile in the layer's space.
    Vec2 getPositionAt(const Vec2& tileCoord) const;
    Vec2 positionAt(const Vec2& tileCoord) const { return getPositionAt(tileCoord); }
    // Opacity of one tile (0..255), multiplied with the layer's.
    void setTileOpacity(const Vec2& tileCoord, uint8_t opacity);
    uint8_t getTileOpacity(const Vec2& tileCoord) const;
    // Opacity the file gave the layer (the node's own opacity multiplies it).
    uint8_t getLayerOpacity() const { return layerOpacity_; }
    const std::vector<uint32_t>& getTiles() const { return tiles_; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    // Quads submitted by the last draw (all tilesets).
    size_t getLastQuadCount() const { return lastQuads_; }

private:
    struct Set {
        TMXTilesetInfo info;
        RefPtr<Texture2D> texture;
        float texW = 0, texH = 0;  // pixels
        std::vector<V2F_C4B_T2F> verts;
        // Image collections: a texture and a vertex run per tile picture (parallel to
        // info.tileImages; only the pictures this layer shows are loaded).
        std::vector<RefPtr<Texture2D>> images;
        std::vector<std::vector<V2F_C4B_T2F>> imageVerts;
    };
    bool index(const Vec2& tileCoord, size_t& out) const;
    int setForGID(uint32_t gid) const;

    std::string name_;
    int width_ = 0, height_ = 0;
    Size tileSize_;
    std::vector<uint32_t> tiles_;
    std::vector<uint8_t> tileOpacity_;  // empty until a tile gets its own opacity
    std::vector<Set> sets_;
    ValueMap properties_;
    uint8_t layerOpacity_ = 255;
    float pixelsToPoints_ = 1;
    int reachLeft_ = 0, reachDown_ = 0;  // tiles larger than the grid stick out up and right
    size_t lastQuads_ = 0;
};

}  // namespace engine
