/*
 * Loads a picture with one colour made transparent and caches the result under a key of its own,
 * so the plain picture can be cached beside it.
 */
#include "engine/tilemap/ColourKeyedTexture.h"

#include <cstdio>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/resource/Image.h"

namespace engine {

Texture2D* colourKeyedTexture(TextureCache& cache, const std::string& path, int transColor) {
    // Only a negative value means no colour; 0 is black and is keyed.
    if (transColor < 0) return cache.addImage(path);
    char suffix[16];
    // 0xFF00FF gives "#trans=ff00ff", 13 characters plus the terminator, which fits the 16.
    std::snprintf(suffix, sizeof suffix, "#trans=%06x", static_cast<unsigned>(transColor) & 0xFFFFFFu);
    const std::string key = path + suffix;
    if (Texture2D* done = cache.getTextureForKey(key)) return done;
    Image image;
    if (!image.initWithImageFile(path)) return cache.addImage(path);  // the cache's own message
    const uint8_t r = static_cast<uint8_t>(transColor >> 16), g = static_cast<uint8_t>(transColor >> 8),
                  b = static_cast<uint8_t>(transColor);
    // The pixels are changed in a copy, four bytes each, and a second image is built from it.
    std::vector<uint8_t> pixels(image.getData(), image.getData() + image.getDataLen());
    // Premultiplied: only an opaque pixel still shows the colour as written.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (pixels[i + 3] == 255 && pixels[i] == r && pixels[i + 1] == g && pixels[i + 2] == b)
            pixels[i] = pixels[i + 1] = pixels[i + 2] = pixels[i + 3] = 0;
    Image keyed;
    if (!keyed.initWithRawData(pixels.data(), image.getWidth(), image.getHeight(), true)) return cache.addImage(path);
    return cache.addImage(keyed, key);
}

}  // namespace engine
