// TextureCache: textures by the full path of their file, loaded once.
// addImage decodes and uploads at once. addImageAsync decodes on one worker thread and delivers the
// completion on the main thread, from processAsyncCompletions() (the Director calls it at the start
// of each frame): exactly once per started load, with null when the load failed. A load of a file
// that is already cached, missing, or already being loaded still completes in a later
// processAsyncCompletions(), never inside addImageAsync itself.
// In deterministic mode (headless runs) processAsyncCompletions first waits for every started
// decode, so a load started in frame N always completes at the start of frame N + 1.
// Loads still pending when the cache is destroyed are dropped without their callbacks.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/resource/Image.h"

namespace engine {

class TextureCache : public Ref {
public:
    using Callback = std::function<void(Texture2D*)>;

    TextureCache();
    ~TextureCache() override;

    // Null (after one `texture: cannot load ...` line) when the file is missing or undecodable.
    Texture2D* addImage(const std::string& path);
    // A decoded picture under a key of the caller's choosing (generated textures).
    Texture2D* addImage(const Image& image, const std::string& key);
    void addImageAsync(const std::string& path, Callback done);

    // By the name it was loaded with or by its full path.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops textures nobody but the cache holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // Texture memory of everything cached: as kept (16-bit textures at 2 bytes a texel) and as it
    // would be were every texture RGBA8888.
    struct Usage {
        size_t textures = 0, bytes = 0, rgba8888Bytes = 0;
    };
    Usage getUsage() const;

    void processAsyncCompletions();
    // Blocks until every started decode has finished (its completion still waits for
    // processAsyncCompletions).
    void waitForAsyncLoads();
    void setDeterministic(bool on) { deterministic_ = on; }
    // Files are read for their size and layout only, their pixels never decoded: for runs that
    // draw nothing (the null backend), where a texture is its size.
    void setSizesOnly(bool on) { sizesOnly_ = on; }
    bool isSizesOnly() const { return sizesOnly_; }
    // Loads started and not yet delivered.
    size_t getPendingLoadCount() const;

private:
    struct Decoded {
        std::string key;
        std::string name;
        Image image;
    };

    std::string keyFor(const std::string& path) const;
    Texture2D* insert(const Image& image, const std::string& key, bool fromFile);
    // Reads and decodes one file (on the worker, or at once where there are no threads).
    // With `sizesOnly`, only its size and layout are read (see setSizesOnly).
    static Decoded decode(const std::string& key, const std::string& name, bool sizesOnly);
    void workerLoop();

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    bool deterministic_ = false;
    bool sizesOnly_ = false;

    // Main thread: callbacks per full path being decoded, and completions ready without decoding.
    std::unordered_map<std::string, std::vector<Callback>> waiting_;
    std::vector<std::pair<Callback, RefPtr<Texture2D>>> ready_;

    // Shared with the worker.
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::pair<std::string, std::string>> jobs_;  // full path, name for errors
    std::vector<Decoded> decoded_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace engine
