/*
 * Maps full file paths, or keys chosen by the caller, to shared textures and loads the files at
 * once or through a worker thread. Synchronous and asynchronous loads both end in insert, which
 * runs on the calling side and never on the worker, since it may touch GL. An asynchronous load
 * parks its callback in waiting_ and queues a job; the worker puts the decoded image in decoded_,
 * and processAsyncCompletions inserts it and calls back. The mutex guards the queues and flags
 * shared with the worker, while textures_, waiting_ and ready_ are used without it and belong to
 * the main thread.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    {
        // Setting quit_ under the lock keeps the worker from missing it between testing its
        // condition and going to sleep. A decode already running is finished before join returns.
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (key.empty()) {
        logError("texture", "cannot load \"%s\": file not found", path.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    std::vector<uint8_t> bytes;
    std::string why;
    if (!FileUtils::readFile(key, bytes, &why)) {
        logError("texture", "cannot load \"%s\": %s", path.c_str(), why.c_str());
        return nullptr;
    }
    Image image;
    const bool read = sizesOnly_ ? image.initSizeFromImageData(bytes.data(), bytes.size(), path)
                                 : image.initWithImageData(bytes.data(), bytes.size(), path);
    if (!read) return nullptr;  // Image logged why
    return insert(image, key, true);
}

// The key is used as given and no source file is set, so with a GL context the texture keeps its
// own pixels for a reload.
Texture2D* TextureCache::addImage(const Image& image, const std::string& key) { return insert(image, key, false); }

Texture2D* TextureCache::insert(const Image& image, const std::string& key, bool fromFile) {
    // A synchronous load may have cached this key while the worker was decoding the same file. The
    // first texture stays and the new image is dropped.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    if (!image.isValid()) return nullptr;
    RefPtr<Texture2D> tex(Texture2D::create());
    if (tex && fromFile) tex->setSourceFile(key);  // a lost GL context reloads it from there
    if (!tex || !tex->initWithImage(image)) {
        logError("texture", "cannot load \"%s\": texture creation failed", key.c_str());
        return nullptr;
    }
    textures_[key] = tex;
    return tex.get();
}

void TextureCache::addImageAsync(const std::string& path, Callback done) {
    std::string key = keyFor(path);
    if (key.empty()) {
        logError("texture", "cannot load \"%s\": file not found", path.c_str());
        ready_.emplace_back(std::move(done), nullptr);
        return;
    }
    if (auto it = textures_.find(key); it != textures_.end()) {
        // The entry holds its own reference, so the texture outlives a removal from the cache
        // before delivery.
        ready_.emplace_back(std::move(done), it->second);
        return;
    }
    // Three requests for one uncached file make one job and three callbacks under the same key.
    auto [it, fresh] = waiting_.try_emplace(key);
    it->second.push_back(std::move(done));
    if (!fresh) return;  // the file is being decoded already; share its result
#ifdef __EMSCRIPTEN__
    // A page has no threads: the file is decoded now and handed over with the next completions,
    // which keeps "done in a later frame" for the callers.
    decoded_.push_back(decode(key, path, sizesOnly_));
    return;
#endif
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.emplace_back(key, path);
        // The thread starts with the first job. It blocks on the mutex until this scope ends, then
        // finds the job before it would wait, so no wake-up is lost.
        if (!worker_.joinable()) worker_ = std::thread(&TextureCache::workerLoop, this);
    }
    wake_.notify_one();
}

// A failed read or decode still returns a record with its key, so processAsyncCompletions can find
// the callbacks and answer them with null.
TextureCache::Decoded TextureCache::decode(const std::string& key, const std::string& name, bool sizesOnly) {
    Decoded d{key, name, Image()};
    std::vector<uint8_t> bytes;
    std::string why;
    if (!FileUtils::readFile(key, bytes, &why))
        logError("texture", "cannot load \"%s\": %s", name.c_str(), why.c_str());
    else if (sizesOnly) d.image.initSizeFromImageData(bytes.data(), bytes.size(), name);
    else d.image.initWithImageData(bytes.data(), bytes.size(), name);
    return d;
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
        if (quit_) return;
        auto [key, name] = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking: with the last job taken, jobs_ is empty, and waitForAsyncLoads
        // would otherwise return in the middle of the decode.
        busy_ = true;
        const bool sizesOnly = sizesOnly_;
        lock.unlock();

        Decoded d = decode(key, name, sizesOnly);

        lock.lock();
        // Stored under the same lock that clears busy_, so whoever waited for idle finds the
        // result in decoded_.
        decoded_.push_back(std::move(d));
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void TextureCache::waitForAsyncLoads() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

size_t TextureCache::getPendingLoadCount() const {
    size_t n = ready_.size();
    for (const auto& [key, callbacks] : waiting_) n += callbacks.size();
    return n;
}

void TextureCache::processAsyncCompletions() {
    if (waiting_.empty() && ready_.empty()) return;
    if (deterministic_) waitForAsyncLoads();
    std::vector<Decoded> decoded;
    {
        // Held only for the swap, so the worker is not blocked during uploads and callbacks.
        std::lock_guard<std::mutex> lock(mutex_);
        decoded.swap(decoded_);
    }
    // Take everything due now before calling anyone: a callback may start new loads (they are due
    // next frame) or clear the cache.
    auto ready = std::move(ready_);
    ready_.clear();
    std::vector<std::pair<std::vector<Callback>, RefPtr<Texture2D>>> finished;
    for (auto& d : decoded) {
        RefPtr<Texture2D> tex;
        if (d.image.isValid()) tex = insert(d.image, d.key, true);
        auto it = waiting_.find(d.key);
        if (it == waiting_.end()) continue;
        // Holds a reference, so the texture survives a callback that clears the cache. Erasing the
        // waiting_ entry before any callback lets a new request for this file start afresh.
        finished.emplace_back(std::move(it->second), tex);
        waiting_.erase(it);
    }
    for (auto& [done, tex] : ready)
        if (done) done(tex.get());
    for (auto& [callbacks, tex] : finished)
        for (auto& done : callbacks)
            if (done) done(tex.get());
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    // Tries the key as given first, which finds full paths and caller-chosen keys without a file
    // lookup.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    std::string full = keyFor(key);
    if (full.empty()) return nullptr;
    auto it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second.get();
}

// Scans to the end, as one texture may be stored under several keys.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture) it = textures_.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key)) return;
    std::string full = keyFor(key);
    if (!full.empty()) textures_.erase(full);
}

TextureCache::Usage TextureCache::getUsage() const {
    Usage u;
    for (const auto& [key, tex] : textures_) {
        ++u.textures;
        u.bytes += tex->getBytes();
        // A 1024 x 1024 RGB565 texture adds 2097152 to bytes but 4194304 here.
        u.rgba8888Bytes += size_t(tex->getPixelsWide()) * size_t(tex->getPixelsHigh()) * 4;
    }
    return u;
}

// Loads in progress are not cancelled; their textures enter the cache when they complete.
void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. A texture waiting in ready_ has a second one
        // and stays.
        if (it->second->getReferenceCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

}  // namespace engine
