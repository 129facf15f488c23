// One tile layer as read from a TMX map: the GIDs (flag bits kept) and the layer's attributes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace engine {

// Flag bits of a GID; the rest (kTileGIDMask) is the tile's global id.
enum : uint32_t {
    kTileFlippedHorizontally = 0x80000000u,
    kTileFlippedVertically = 0x40000000u,
    kTileFlippedAntiDiagonally = 0x20000000u,
    kTileRotatedHexagonal120 = 0x10000000u,
    kTileFlagsMask = 0xF0000000u,
    kTileGIDMask = 0x0FFFFFFFu,
};

struct TMXLayerInfo {
    std::string name;
    int width = 0, height = 0;    // tiles
    std::vector<uint32_t> tiles;  // row-major from the top row, width * height entries
    bool visible = true;
    uint8_t opacity = 255;
    Vec2 offset;  // points, y up
    ValueMap properties;
};

}  // namespace engine

namespace engine {

// An image layer: one picture placed in the map (optionally repeated across it).
struct TMXImageLayerInfo {
    std::string name;
    std::string source;   // resolved relative to the map
    Size imageSize;       // pixels (0 when the file does not say)
    int transColor = -1;  // 0xRRGGBB drawn as transparent (the image's "trans"), -1 for none
    Vec2 offset;          // points, y up: the picture's top-left corner from the map's top-left
    bool visible = true, repeatX = false, repeatY = false;
    uint8_t opacity = 255;
    int tileLayersBelow = 0;  // how many tile layers come before it in the file (drawing order)
    ValueMap properties;
};

}  // namespace engine
