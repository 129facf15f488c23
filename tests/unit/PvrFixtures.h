// Builders for small PVR v3 / v2 textures and CCZ containers, so tests state their bytes in a line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// Low byte first, as PVR fields are stored: 0x03525650 becomes 'P', 'V', 'R', 3.
inline void putLE32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// High byte first, the order of the CCZ header fields.
inline void putBE32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void putBE16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

inline constexpr uint64_t kRGBA8888 = 0x0808080861626772ull;

// Sizes are written as given and never compared with the pixels, so a test can state a header that
// its data does not match.
inline Bytes pvr3(uint32_t w, uint32_t h, const Bytes& pixels, uint64_t format = kRGBA8888, uint32_t flags = 0,
                  const Bytes& metadata = {}) {
    Bytes b;
    putLE32(b, 0x03525650);
    putLE32(b, flags);
    putLE32(b, uint32_t(format));
    putLE32(b, uint32_t(format >> 32));
    putLE32(b, 0);  // colour space
    putLE32(b, 0);  // channel type
    // Height comes before width in both PVR versions.
    putLE32(b, h);
    putLE32(b, w);
    putLE32(b, 1);
    putLE32(b, 1);
    putLE32(b, 1);
    putLE32(b, 1);
    putLE32(b, uint32_t(metadata.size()));
    b.insert(b.end(), metadata.begin(), metadata.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// dataLengthDelta shifts only the length field: 16 pixel bytes with a delta of 1 declare 17.
inline Bytes pvr2(uint32_t w, uint32_t h, uint32_t flags, const Bytes& pixels, int dataLengthDelta = 0) {
    Bytes b;
    // The header's own size: 13 fields of 4 bytes.
    putLE32(b, 52);
    putLE32(b, h);
    putLE32(b, w);
    putLE32(b, 0);
    putLE32(b, flags);
    putLE32(b, uint32_t(int(pixels.size()) + dataLengthDelta));
    putLE32(b, 32);
    for (int i = 0; i < 4; ++i) putLE32(b, 0);
    b.insert(b.end(), {'P', 'V', 'R', '!'});
    putLE32(b, 1);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// A CCZ around `payload`; `declared` overrides the length field, `cut` drops bytes off the end.
inline Bytes ccz(const Bytes& payload, int64_t declared = -1, size_t cut = 0, const char* sig = "CCZ!",
                 uint16_t compression = 0, uint16_t version = 2) {
    // packedLen goes in as the room available and comes back from compress2 as the bytes used.
    uLongf packedLen = compressBound(uLong(payload.size()));
    Bytes packed(packedLen);
    compress2(packed.data(), &packedLen, payload.data(), uLong(payload.size()), 6);
    // cut must not exceed packedLen, or the unsigned subtraction wraps.
    packed.resize(packedLen - cut);
    Bytes b(sig, sig + 4);
    putBE16(b, compression);
    putBE16(b, version);
    putBE32(b, 0);
    // Only a negative value means the true size, so a declared 0 is written as 0.
    putBE32(b, declared < 0 ? uint32_t(payload.size()) : uint32_t(declared));
    b.insert(b.end(), packed.begin(), packed.end());
    return b;
}

}  // namespace fixtures
