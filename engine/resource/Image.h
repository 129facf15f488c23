// Image: a decoded picture in RGBA8888, rows top to bottom, alpha premultiplied.
// Reads PNG and JPG (SDL2_image), ".pvr" and ".pvr.ccz" (PvrDecoder); the format is told by the
// first bytes, not the name. Straight-alpha sources are premultiplied on load so that every texture
// the renderer sees has premultiplied alpha (the renderer's default blend assumes it).
// A picture that cannot be loaded logs `texture: cannot load "x": <why>` and leaves the Image empty.
// Plain value type, safe to build on the texture loader thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// How a texture keeps its texels in GL: RGBA8888, or 16 bits for pictures baked that way (a PVR
// stored as RGBA4444 or RGB565 loses nothing when uploaded in its own layout, in half the memory).
enum class PixelFormat { RGBA8888, RGBA4444, RGB565 };
int bytesPerPixel(PixelFormat f);

class Image {
public:
    // Sides beyond this are refused before anything is allocated for them.
    static constexpr int kMaxSide = 8192;

    enum class Format { UNKNOWN, PNG, JPG, PVR, CCZ };

    bool initWithImageFile(const std::string& path);  // resolves through FileUtils
    bool initWithImageData(const uint8_t* data, size_t len, const std::string& nameForErrors);
    // Reads only the picture's size and texel layout from its header (nothing decoded, no pixels):
    // for runs that never draw, where a texture is its size.
    bool initSizeFromImageData(const uint8_t* data, size_t len, const std::string& nameForErrors);
    // Takes pixels as they are (RGBA8888, top row first); for generated pictures and tests.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const uint8_t* getData() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // The layout the file stored its texels in, when a texture can keep it (else RGBA8888).
    PixelFormat getPixelFormat() const { return pixelFormat_; }
    // Loaded: decoded, or its size read (hasPixels() tells which).
    bool isValid() const { return width_ > 0; }
    bool hasPixels() const { return !pixels_.empty(); }
    Format getFileType() const { return format_; }
    const std::string& getFilePath() const { return path_; }
    const std::string& getError() const { return error_; }

    // Writes a PNG or a JPG (by the name's extension). Premultiplied pixels are written straight.
    bool saveToFile(const std::string& path) const;

    // Tells the format from the first bytes.
    static Format detectFormat(const uint8_t* data, size_t len);
    static void premultiply(uint8_t* rgba, size_t pixelCount);

private:
    bool fail(const std::string& name, const std::string& why);
    bool decodeWithSdl(const uint8_t* data, size_t len, std::string& error);

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    bool premultiplied_ = false;
    PixelFormat pixelFormat_ = PixelFormat::RGBA8888;
    Format format_ = Format::UNKNOWN;
    std::string path_;
    std::string error_;
};

}  // namespace engine
