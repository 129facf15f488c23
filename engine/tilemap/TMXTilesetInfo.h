// One tileset of a TMX map: which GIDs it covers and where each tile sits in its image.
#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Types.h"

namespace engine {

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;  // pixels
    int spacing = 0, margin = 0;
    int columns = 0, tileCount = 0;
    std::string imageSource;  // resolved relative to the file that named it
    Size imageSize;           // pixels (0 when the file does not say)
    Vec2 tileOffset;          // drawing offset in pixels, y down as written

    // The tile's rectangle in the image, pixels, origin top-left, y down. `gid` without flag bits.
    Rect getRectForGID(uint32_t gid) const {
        uint32_t local = gid - firstGid;
        int cols = columns > 0 ? columns : 1;
        int c = static_cast<int>(local % static_cast<uint32_t>(cols)), r = static_cast<int>(local / static_cast<uint32_t>(cols));
        return Rect(static_cast<float>(margin + c * (tileSize.width + spacing)),
                    static_cast<float>(margin + r * (tileSize.height + spacing)), tileSize.width, tileSize.height);
    }
};

}  // namespace engine
