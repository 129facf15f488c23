// Reads a TMX tile map (orthogonal, fixed size) into plain data: tilesets (embedded or external
// .tsx), tile layers (csv, base64, base64 + zlib / gzip / zstd, or <tile> elements), object groups
// with their objects converted to map space, and properties. No textures, no nodes.
// Also read: object templates (.tx, the object's own values win), image-collection tilesets, image
// layers, text objects, capsules, list and class properties. What the game cannot use (tile
// animations, layer tints, ...) and missing pictures give one warning each (getWarnings()), naming
// the feature and the element; the map still loads.
// Every count and size is checked against the data; on failure getError() names the file, the
// element and what was wrong.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXLayerInfo.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace pugi {
class xml_node;
}

namespace engine {

class TMXMapInfo {
public:
    static constexpr int kMaxXmlDepth = 32;
    static constexpr int kMaxMapSide = 16384;
    static constexpr int64_t kMaxTiles = 1 << 24;

    TMXMapInfo() = default;
    TMXMapInfo(const TMXMapInfo&) = default;
    TMXMapInfo& operator=(const TMXMapInfo&) = default;
    TMXMapInfo(TMXMapInfo&&) noexcept = default;
    TMXMapInfo& operator=(TMXMapInfo&&) noexcept = default;
    ~TMXMapInfo();  // hands the tile arrays on to the next load

    // Reads the file (found through FileUtils' search paths when it is not a plain path).
    bool initWithTMXFile(const std::string& tmxFile);
    // Reads TMX text; relative paths inside (images, .tsx files) are taken from `baseDir`.
    bool initWithXML(std::string_view xml, const std::string& baseDir, const std::string& nameForErrors);

    // Reads a lone tileset (.tsx) as a map using it from GID 1 would.
    bool initWithTSXFile(const std::string& tsxFile);
    // Reads an object template (.tx): its object lands in one object group named "template"
    // (y measured down from 0, as there is no map height).
    bool initWithTemplateFile(const std::string& txFile);

    const std::string& getError() const { return error_; }
    // Parts of the file that were read but will not show, one line each ("<where>: <what>").
    const std::vector<std::string>& getWarnings() const { return warnings_; }
    const std::string& getTMXFileName() const { return fileName_; }

    Size getMapSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }  // tiles
    Size getTileSize() const { return tileSize_; }                                                     // points
    int getMapWidth() const { return width_; }
    int getMapHeight() const { return height_; }
    const std::vector<TMXTilesetInfo>& getTilesets() const { return tilesets_; }
    const std::vector<TMXLayerInfo>& getLayers() const { return layers_; }
    std::vector<TMXLayerInfo>& getLayers() { return layers_; }
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return objectGroups_; }
    const std::vector<TMXImageLayerInfo>& getImageLayers() const { return imageLayers_; }
    const ValueMap& getProperties() const { return properties_; }
    // Properties of a tile by GID (flag bits are ignored); null when it has none.
    const ValueMap* getTileProperties(uint32_t gid) const;
    // The tileset a GID belongs to (flag bits ignored), or null.
    const TMXTilesetInfo* getTilesetForGID(uint32_t gid) const;

private:
    struct Template;
    bool fail(const std::string& what);
    // One warning per feature (the first element showing it is named).
    void warnOnce(const char* feature, const std::string& text);
    // The colour an <image>'s "trans" names (0xRRGGBB), or -1 (a bad one is warned of).
    int transColor(const pugi::xml_node& image, const std::string& where);
    void reset();
    const Template* loadTemplate(const std::string& path);
    bool readExternalTileset(const std::string& tsxPath, const std::string& nameForErrors, uint32_t firstGid);
    bool readImageLayer(const pugi::xml_node& layer, const Vec2& offset, float opacity, bool visible);
    void checkLayerExtras(const pugi::xml_node& layer, const std::string& where);
    bool parse(std::string& xml, const std::string& baseDir, const std::string& nameForErrors);
    bool readMap(const pugi::xml_node& map);
    bool readTileset(const pugi::xml_node& ts, const std::string& baseDir, uint32_t firstGid);
    bool readLayer(const pugi::xml_node& layer, const Vec2& offset, float opacity, bool visible);
    bool readData(const pugi::xml_node& data, TMXLayerInfo& layer, const std::string& where);
    bool readObjectGroup(const pugi::xml_node& group, const Vec2& offset);
    bool readObject(const pugi::xml_node& o, const Vec2& offset, float mapHeight, ValueMap& m);
    bool readGroup(const pugi::xml_node& group, Vec2 offset, float opacity, bool visible, int depth);

    std::string fileName_, baseDir_, error_;
    std::vector<std::string> warnings_, warnedFeatures_;
    std::vector<TMXImageLayerInfo> imageLayers_;
    std::unordered_map<std::string, std::shared_ptr<Template>> templates_;  // during one load
    int tileLayersRead_ = 0;
    int width_ = 0, height_ = 0;
    Size tileSize_;
    std::vector<TMXTilesetInfo> tilesets_;
    std::vector<TMXLayerInfo> layers_;
    std::vector<TMXObjectGroup> objectGroups_;
    ValueMap properties_;
    std::unordered_map<uint32_t, ValueMap> tileProperties_;
};

}  // namespace engine
