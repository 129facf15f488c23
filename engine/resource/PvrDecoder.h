// PvrDecoder: the CCZ container (zlib around a whole file) and uncompressed PowerVR textures,
// v3 and the legacy v2 header, converted to RGBA8888 rows top to bottom.
// Every size and count in a header is checked against the bytes really there before it is used;
// sides are limited to Image::kMaxSide. Pure functions over bytes (fuzz targets call them).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resource/Image.h"

namespace engine {

class PvrDecoder {
public:
    static constexpr size_t kCczHeaderSize = 16;
    static constexpr size_t kPvrHeaderSize = 52;

    static bool isCcz(const uint8_t* data, size_t len);
    static bool isPvr(const uint8_t* data, size_t len);  // v3 (either byte order) or v2

    // Inflates a "CCZ!" file. The inflated size must equal the header's length exactly.
    static bool inflateCcz(const uint8_t* data, size_t len, std::vector<uint8_t>& out, std::string& error);

    struct Pixels {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;                   // width * height * 4, top row first
        bool premultiplied = false;                  // v3 flag 0x02; v2 has no such flag
        PixelFormat format = PixelFormat::RGBA8888;  // RGBA4444 / RGB565 when stored so
    };
    // Decodes the top MIP level of the first surface and face.
    static bool decodePvr(const uint8_t* data, size_t len, Pixels& out, std::string& error);
    // The size and layout of a PVR texture, or of the one inside a CCZ, with the header checks of
    // decodePvr but no pixels (rgba stays empty): a CCZ is inflated only as far as the PVR header
    // and its metadata. For runs that never draw.
    static bool readSize(const uint8_t* data, size_t len, Pixels& out, std::string& error);
};

}  // namespace engine
