// SpriteFrameCache: sprite frames by name, loaded from sprite-sheet plists (SpriteSheetParser).
// A sheet's texture is the metadata's textureFileName (relative to the plist), else the .png or
// the .pvr.ccz beside the plist, loaded through the Director's TextureCache. The cache remembers
// which frames each sheet added, so removeSpriteFramesFromFile drops exactly those.
// Frames that would lie outside their texture are refused one by one with a line naming them.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Texture2D;
class TextureCache;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // False (and one line) when the plist or its texture cannot be loaded. Loading a sheet that
    // is loaded already does nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Null when there is no such frame (callers say so in their own words).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    size_t getSpriteFrameCount() const { return frames_.size(); }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();

    // Where textures come from; by default the Director's cache.
    void setTextureCache(TextureCache* cache) { textureCache_ = cache; }

private:
    bool load(const std::string& plist, const std::string& textureFile, Texture2D* texture);
    std::string sheetKey(const std::string& plist) const;
    TextureCache* textureCache() const;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // plist full path -> the frames it added (a later sheet may have replaced one of the same name)
    std::unordered_map<std::string, std::vector<std::pair<std::string, SpriteFrame*>>> sheets_;
    TextureCache* textureCache_ = nullptr;
};

}  // namespace engine
