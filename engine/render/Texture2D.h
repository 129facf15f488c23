// Texture2D: a texture with premultiplied alpha, kept in GL as RGBA8888 or, for pictures baked in
// 16 bits, as RGBA4444 / RGB565. The pixels are uploaded to GL when a context is current (the name
// stays 0 under the null backend); the size and format are known either way, so layout, batching
// and the memory count behave the same with and without GL.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/resource/Image.h"

namespace engine {

class Texture2D : public Ref {
public:
    static Texture2D* create();
    // From raw RGBA8888 bytes, rows top to bottom; straight alpha is premultiplied on the way in.
    static Texture2D* createWithData(const uint8_t* rgba, int width, int height, bool premultiplied);
    bool init() { return true; }
    Texture2D();
    ~Texture2D() override;

    // The file the pixels come from (set before initialising): after a lost GL context the
    // texture is uploaded again from it. A texture made in memory keeps a copy of its pixels
    // instead.
    void setSourceFile(const std::string& fullPath) { sourceFile_ = fullPath; }
    const std::string& getSourceFile() const { return sourceFile_; }
    // Uploads every live texture again into the current context (from its file or its kept
    // pixels); run when a new context replaced a lost one, before anything draws.
    static void reloadAll();

    // An image read for its size only (Image::initSizeFromImageData) gives a texture with a size
    // and no texels, which only the null backend accepts.
    bool initWithImage(const Image& image);
    // `format` is how GL keeps the texels; the bytes given are RGBA8888 either way.
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied,
                      PixelFormat format = PixelFormat::RGBA8888);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Points: pixels divided by the Director's content scale factor.
    Size getContentSize() const;
    // Pixels per point of every texture's content size; the Director hands its factor in.
    static void setContentScaleFactor(float factor);
    Size getContentSizeInPixels() const { return Size(float(width_), float(height_)); }
    PixelFormat getPixelFormat() const { return format_; }
    // What the texels take in texture memory (whether or not a GL context holds them now).
    size_t getBytes() const { return size_t(width_) * size_t(height_) * size_t(bytesPerPixel(format_)); }
    // Always true once initialised: straight-alpha sources are converted at upload.
    bool hasPremultipliedAlpha() const { return true; }

    // Smooth (linear) filtering, the default, or nearest (pixel art that must stay crisp).
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return antiAlias_; }

    // GL texture id: 0 under the null backend, and 0 for a texture of a context that was lost
    // (its owner reloads it; the event "event_renderer_recreated" says when).
    unsigned getName() const;

private:
    bool upload(const uint8_t* premultipliedRgba);
    void applyFilter();
    void destroyGL();

    bool reload();

    std::string sourceFile_;
    std::vector<uint8_t> kept_;  // premultiplied pixels of a texture made in memory
    int width_ = 0, height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    unsigned name_ = 0;
    uint64_t generation_ = 0;
    bool antiAlias_ = true;
};

}  // namespace engine
