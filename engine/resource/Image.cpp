/*
 * Decodes PNG, JPG, PVR and CCZ data into RGBA pixels with premultiplied alpha, and saves pixels
 * as PNG or JPG. initWithImageFile resolves and reads the file, then hands the bytes to
 * initWithImageData, which picks the decoder from the content. initSizeFromImageData reads headers
 * only and leaves the pixels empty. Each init method resets the object first, and the decoding
 * ones report errors through fail(), so a failed image keeps only its name and error.
 */
#include "engine/resource/Image.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

#include <SDL.h>
#include <SDL_image.h>
#include <strings.h>

#include "engine/base/Log.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/PvrDecoder.h"

namespace engine {

namespace {

// Both formats read here store numbers with the high byte first: 00 00 02 00 is 512.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// Reads the picture's size from its header, so that a hostile size is refused before the decoder
// allocates for it. False when the header is not where it should be.
bool peekPngSize(const uint8_t* d, size_t len, uint32_t& w, uint32_t& h) {
    // The 8-byte signature and a 4-byte chunk length come before the type at 12; width and height
    // follow at 16 and 20, so 24 bytes are enough.
    if (len < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    w = be32(d + 16);
    h = be32(d + 20);
    return true;
}

// Walks the marker segments, starting after the two-byte start marker, until a frame header gives
// the size. Note that JPG stores the height before the width.
bool peekJpgSize(const uint8_t* d, size_t len, uint32_t& w, uint32_t& h) {
    size_t i = 2;
    while (i + 4 <= len) {
        if (d[i] != 0xFF) return false;
        uint8_t m = d[i + 1];
        if (m == 0xFF) {
            // Moves on by one byte only, so the second 0xFF is tried as the start of a marker.
            ++i;
            continue;
        }  // fill byte
        // These markers stand alone with no length field; reading one would jump to a wrong place.
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            i += 2;
            continue;
        }
        uint16_t seg = be16(d + i + 2);
        // Frame headers fill C0 to CF except C4, C8 and CC, which mean other things and carry no
        // size.
        bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            // Marker, length and precision take 5 bytes, height and width 4 more, so the last byte
            // read is at i + 8.
            if (i + 9 > len) return false;
            h = be16(d + i + 5);
            w = be16(d + i + 7);
            return true;
        }
        if (m == 0xD9 || m == 0xDA) return false;  // end or scan data before any frame header
        // The stored length counts its own two bytes but not the marker: a length of 16 moves on
        // by 18. Even a length of 0 moves on by 2, so the loop always ends.
        i += 2 + size_t(seg);
    }
    return false;
}

// Images may be decoded on several threads; call_once lets the first one initialise while the
// others wait.
void initSdlImage() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

// Goes by the leading bytes, never by the file's extension. Each length test comes before the
// bytes it guards are read.
Image::Format Image::detectFormat(const uint8_t* data, size_t len) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (len >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::PNG;
    if (len >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPG;
    if (PvrDecoder::isCcz(data, len)) return Format::CCZ;
    if (PvrDecoder::isPvr(data, len)) return Format::PVR;
    return Format::UNKNOWN;
}

void Image::premultiply(uint8_t* p, size_t pixelCount) {
    // round(c * a / 255) without a division: t = c*a + 128; (t + (t >> 8)) >> 8 is exact for bytes.
    auto mul = [](unsigned c, unsigned a) {
        // For c = 200 and a = 128, t is 25728 and the result 100, as 200 * 128 / 255 = 100.4
        // rounds to 100.
        unsigned t = c * a + 128;
        return uint8_t((t + (t >> 8)) >> 8);
    };
    for (size_t i = 0; i < pixelCount; ++i, p += 4) {
        unsigned a = p[3];
        // Opaque pixels would come out unchanged. The pointer advances in the loop header, so
        // skipping is harmless.
        if (a == 255) continue;
        p[0] = mul(p[0], a);
        p[1] = mul(p[1], a);
        p[2] = mul(p[2], a);
    }
}

// Resets everything before noting the error, so no size or format from a half-done load remains.
// Returns false so that callers can fail and return in one statement.
bool Image::fail(const std::string& name, const std::string& why) {
    *this = Image();
    path_ = name;
    error_ = why;
    logError("texture", "cannot load \"%s\": %s", name.c_str(), why.c_str());
    return false;
}

bool Image::initWithImageFile(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    std::vector<uint8_t> bytes;
    std::string why = "file not found";
    if (full.empty() || !FileUtils::readFile(full, bytes, &why)) return fail(path, why);
    // Passes the name as asked for, so messages quote that; the resolved path is stored only on
    // success.
    if (!initWithImageData(bytes.data(), bytes.size(), path)) return false;
    path_ = full;
    return true;
}

bool Image::decodeWithSdl(const uint8_t* data, size_t len, std::string& error) {
    uint32_t w = 0, h = 0;
    bool known = format_ == Format::PNG ? peekPngSize(data, len, w, h) : peekJpgSize(data, len, w, h);
    // A JPG whose size cannot be read in advance still goes to the decoder and is checked after
    // decoding; a PNG without its header is refused at once.
    if (format_ == Format::PNG && !known) {
        error = "truncated PNG header";
        return false;
    }
    if (known && (w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide))) {
        error = "size " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(kMaxSide) +
                " on a side";
        return false;
    }
    // SDL takes the length as an int, so a larger one would be cut by the cast below.
    if (len > size_t(INT_MAX)) {
        error = "file too large";
        return false;
    }
    initSdlImage();
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(len));
    // The format's own loader: the generic one sniffs for every format SDL_image knows (SVG, XCF,
    // TIFF ...) and would hand a hostile file to decoders we never meant to use.
    SDL_Surface* src = nullptr;
    if (rw) {
        src = format_ == Format::PNG ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        // The loaders do not close the stream, so it is closed here whether decoding worked or
        // not.
        SDL_RWclose(rw);
    }
    if (!src) {
        error = IMG_GetError();
        if (error.empty()) error = "cannot decode";
        return false;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, which premultiply relies
    // on when it takes p[3] as alpha.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(src);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    if (s->w < 1 || s->h < 1 || s->w > kMaxSide || s->h > kMaxSide) {
        error =
            "size " + std::to_string(s->w) + "x" + std::to_string(s->h) + " is outside 1.." + std::to_string(kMaxSide);
        SDL_FreeSurface(s);
        return false;
    }
    width_ = s->w;
    height_ = s->h;
    pixels_.resize(size_t(width_) * height_ * 4);
    SDL_LockSurface(s);
    // Copied row by row because SDL may pad rows, making the pitch larger than width * 4, while
    // pixels_ is tightly packed.
    for (int y = 0; y < height_; ++y)
        std::memcpy(pixels_.data() + size_t(y) * width_ * 4,
                    static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch, size_t(width_) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

int bytesPerPixel(PixelFormat f) { return f == PixelFormat::RGBA8888 ? 4 : 2; }

bool Image::initWithImageData(const uint8_t* data, size_t len, const std::string& name) {
    *this = Image();
    path_ = name;
    if (!data || len == 0) return fail(name, "empty file");
    format_ = detectFormat(data, len);
    // A local rather than error_, because fail() resets the object before it copies the text it
    // was given.
    std::string error;
    switch (format_) {
    case Format::PNG:
    case Format::JPG:
        if (!decodeWithSdl(data, len, error)) return fail(name, error);
        break;
    case Format::CCZ:
    case Format::PVR: {
        // Declared outside the branch below because `pvr` may point into it until decodePvr is
        // done.
        std::vector<uint8_t> inflated;
        const uint8_t* pvr = data;
        size_t pvrLen = len;
        if (format_ == Format::CCZ) {
            if (!PvrDecoder::inflateCcz(data, len, inflated, error)) return fail(name, error);
            pvr = inflated.data();
            pvrLen = inflated.size();
        }
        PvrDecoder::Pixels px;
        if (!PvrDecoder::decodePvr(pvr, pvrLen, px, error)) return fail(name, error);
        width_ = px.width;
        height_ = px.height;
        pixels_ = std::move(px.rgba);
        premultiplied_ = px.premultiplied;
        pixelFormat_ = px.format;
        break;
    }
    default: return fail(name, "unknown image format (not PNG, JPG, PVR or CCZ)");
    }
    // Multiplying twice would darken the picture: at alpha 128 a colour of 100 becomes 50, and a
    // second pass would make it 25. Hence the decoder's flag is kept for PVR data.
    if (!premultiplied_) {
        premultiply(pixels_.data(), size_t(width_) * height_);
        premultiplied_ = true;
    }
    return true;
}

bool Image::initSizeFromImageData(const uint8_t* data, size_t len, const std::string& name) {
    *this = Image();
    path_ = name;
    if (!data || len == 0) return fail(name, "empty file");
    format_ = detectFormat(data, len);
    uint32_t w = 0, h = 0;
    switch (format_) {
    case Format::PNG:
        if (!peekPngSize(data, len, w, h)) return fail(name, "truncated PNG header");
        break;
    case Format::JPG:
        // Stricter than decoding: without a frame header there is no size to give, so this fails
        // where initWithImageData would still try.
        if (!peekJpgSize(data, len, w, h)) return fail(name, "no JPG frame header");
        break;
    case Format::CCZ:
    case Format::PVR: {
        PvrDecoder::Pixels px;
        std::string error;
        if (!PvrDecoder::readSize(data, len, px, error)) return fail(name, error);
        w = uint32_t(px.width);
        h = uint32_t(px.height);
        pixelFormat_ = px.format;
        break;
    }
    default: return fail(name, "unknown image format (not PNG, JPG, PVR or CCZ)");
    }
    if (w < 1 || h < 1 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide))
        return fail(
            name, "size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1.." + std::to_string(kMaxSide));
    width_ = int(w);
    height_ = int(h);
    premultiplied_ = true;  // as every decoded picture ends up
    return true;
}

// `rgba` must hold width * height * 4 bytes with no row padding. Alpha is stored as given, with
// the caller's flag, and bad arguments return false without a log line or error text.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    *this = Image();
    if (!rgba || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + size_t(width) * height * 4);
    premultiplied_ = premultiplied;
    return true;
}

bool Image::saveToFile(const std::string& path) const {
    if (pixels_.empty()) return false;
    // Works on a copy, since the files are written with straight alpha and the image itself must
    // stay as it is.
    std::vector<uint8_t> straight = pixels_;
    if (premultiplied_) {
        uint8_t* p = straight.data();
        for (size_t i = 0, n = size_t(width_) * height_; i < n; ++i, p += 4) {
            unsigned a = p[3];
            // At alpha 0 there is nothing to divide by, and at 255 both forms are equal.
            if (a == 0 || a == 255) continue;
            // Adding a / 2 rounds to nearest, and the minimum caps colours brighter than their
            // alpha. Rounding loses a little: 200 at alpha 128 was stored as 100 and comes back as
            // 199.
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min(255u, (p[c] * 255u + a / 2) / a));
        }
    }
    // The surface only borrows the pixels of `straight`, which must therefore outlive it; freeing
    // the surface does not free them.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    initSdlImage();
    auto endsWith = [&](const char* ext) {
        size_t n = std::strlen(ext);
        if (path.size() < n) return false;
        return strcasecmp(path.c_str() + path.size() - n, ext) == 0;
    };
    // The extension is compared without regard to case, and any name not ending in .jpg or .jpeg
    // is written as PNG.
    int rc = (endsWith(".jpg") || endsWith(".jpeg")) ? IMG_SaveJPG(s, path.c_str(), 92) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) logError("texture", "cannot save \"%s\": %s", path.c_str(), IMG_GetError());
    return rc == 0;
}

}  // namespace engine
