// A map's picture with its transparent colour (Tiled's "trans" on an image): every pixel of exactly
// that colour is drawn as nothing, as the editor shows it. Cached under the file's path plus the
// colour, so each picture and colour is keyed once; without a colour, the plain texture.
#pragma once
#include <string>

namespace engine {

class Texture2D;
class TextureCache;

// Null (after the cache's one line) when the picture cannot be loaded.
Texture2D* colourKeyedTexture(TextureCache& cache, const std::string& path, int transColor);

}  // namespace engine
