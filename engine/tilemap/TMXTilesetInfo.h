// One tileset of a TMX map: which GIDs it covers and where each tile sits in its image.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

// A tile of an image-collection tileset: its own picture (or a part of it).
struct TMXTileImage {
    uint32_t id = 0;      // local id
    std::string source;   // resolved relative to the file that named it
    Size imageSize;       // pixels (0 when the file does not say)
    Rect rect;            // the part drawn, pixels, y down (the whole image unless the tile says)
    int transColor = -1;  // 0xRRGGBB drawn as transparent (the image's "trans"), -1 for none
};

struct TMXTilesetInfo {
    std::string name;
    std::string source;  // the external .tsx it came from (resolved), empty when embedded
    uint32_t firstGid = 1;
    Size tileSize;  // pixels
    int spacing = 0, margin = 0;
    int columns = 0, tileCount = 0;
    std::string imageSource;               // resolved relative to the file that named it
    Size imageSize;                        // pixels (0 when the file does not say)
    int transColor = -1;                   // 0xRRGGBB drawn as transparent (the image's "trans"), -1 for none
    Vec2 tileOffset;                       // drawing offset in pixels, y down as written
    std::vector<TMXTileImage> tileImages;  // image collections: sorted by id

    bool isImageCollection() const { return imageSource.empty() && !tileImages.empty(); }
    // The picture of a tile of an image collection (`gid` without flag bits), or null.
    const TMXTileImage* getTileImage(uint32_t gid) const {
        uint32_t local = gid - firstGid;
        auto it = std::lower_bound(tileImages.begin(), tileImages.end(), local,
                                   [](const TMXTileImage& t, uint32_t id) { return t.id < id; });
        return it != tileImages.end() && it->id == local ? &*it : nullptr;
    }
    // One past the last GID this tileset can hold.
    uint32_t endGid() const {
        uint32_t n = static_cast<uint32_t>(tileCount);
        if (!tileImages.empty()) n = std::max(n, tileImages.back().id + 1);
        return firstGid + std::max<uint32_t>(n, 1);
    }

    // The tile's rectangle in the image, pixels, origin top-left, y down. `gid` without flag bits.
    Rect getRectForGID(uint32_t gid) const {
        uint32_t local = gid - firstGid;
        int cols = columns > 0 ? columns : 1;
        int c = static_cast<int>(local % static_cast<uint32_t>(cols)),
            r = static_cast<int>(local / static_cast<uint32_t>(cols));
        return Rect(static_cast<float>(margin + c * (tileSize.width + spacing)),
                    static_cast<float>(margin + r * (tileSize.height + spacing)), tileSize.width, tileSize.height);
    }
};

}  // namespace engine
