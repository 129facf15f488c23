/*
 * Reads PVR textures, plain or packed in a CCZ container, into RGBA8888 rows or just into a size
 * and layout. inflateCcz checks the container header and unpacks it whole; decodePvr then takes
 * the plain PVR bytes. decodeAny picks the v2 or v3 header parser by the leading bytes, and both
 * end in convert, which checks the size and expands the pixels. readSize accepts either kind and
 * runs the same parsers without pixels, inflating only the start of a CCZ. A failure returns false
 * with a message and leaves the output empty.
 */
#include "engine/resource/PvrDecoder.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include <libdeflate.h>
#include <zlib.h>

#include "engine/resource/Image.h"

namespace engine {

namespace {

// The largest texture we accept plus its MIP chain, header and a generous metadata block: a
// declared length beyond this cannot be one of our textures.
constexpr uint64_t kMaxDeflateRatio = 1032;
// The 4 / 3 covers the MIP chain of a full-size picture (1 + 1/4 + 1/16 and so on). It comes to
// 358962517 bytes, which fits in 32 bits, so an accepted length also fits zlib's counters.
constexpr uint64_t kMaxInflated = uint64_t(Image::kMaxSide) * Image::kMaxSide * 4 * 4 / 3 + (1u << 20);

// CCZ headers are big-endian and PVR fields little-endian, hence both families. Building values
// byte by byte needs no alignment, and the casts keep a top byte of 128 or more from shifting into
// the sign of an int.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
// Messages longer than 255 characters are cut, not overrun; the attribute above lets the compiler
// check arguments against the format.
std::string fmt(const char* f, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

enum class Layout { RGBA8888, BGRA8888, RGBA4444, RGBA5551, RGB565, RGB888, A8, L8, LA88, Unknown };

// Unknown gives 0, which would make convert's size check pass for any input, so the header parsers
// refuse Unknown before they call it.
int bytesPerPixel(Layout l) {
    switch (l) {
    case Layout::RGBA8888:
    case Layout::BGRA8888: return 4;
    case Layout::RGB888: return 3;
    case Layout::RGBA4444:
    case Layout::RGBA5551:
    case Layout::RGB565:
    case Layout::LA88: return 2;
    case Layout::A8:
    case Layout::L8: return 1;
    default: return 0;
    }
}

// The low four bytes are the channel letters in order and the high four their bit counts.
// 0x0005060500626772 reads as 'r', 'g', 'b', none, with 5, 6, 5 and 0 bits.
Layout layoutFromV3(uint64_t f) {
    switch (f) {
    case 0x0808080861626772ull: return Layout::RGBA8888;
    case 0x0808080861726762ull: return Layout::BGRA8888;
    case 0x0404040461626772ull: return Layout::RGBA4444;
    case 0x0105050561626772ull: return Layout::RGBA5551;
    case 0x0005060500626772ull: return Layout::RGB565;
    case 0x0008080800626772ull: return Layout::RGB888;
    case 0x0000000800000061ull: return Layout::A8;
    case 0x000000080000006cull: return Layout::L8;
    case 0x000008080000616cull: return Layout::LA88;
    default: return Layout::Unknown;
    }
}

// Takes only the low byte of the v2 flags word; the caller masks the rest off.
Layout layoutFromV2(uint32_t type) {
    switch (type) {
    case 0x10: return Layout::RGBA4444;
    case 0x11: return Layout::RGBA5551;
    case 0x12: return Layout::RGBA8888;
    case 0x13: return Layout::RGB565;
    case 0x15: return Layout::RGB888;
    case 0x16: return Layout::L8;
    case 0x17: return Layout::LA88;
    case 0x1A: return Layout::BGRA8888;
    case 0x1B: return Layout::A8;
    default: return Layout::Unknown;
    }
}

// 16-bit formats are little-endian words with the first channel in the high bits (as GL's packed
// UNSIGNED_SHORT_4_4_4_4 / 5_6_5 / 5_5_5_1 types).
void convertPixel(Layout l, const uint8_t* s, uint8_t* d) {
    // Widening repeats the high bits in the low ones, so that full scale stays full scale: 15 * 17
    // = 255, 31 gives 248 | 7 = 255, and 63 gives 252 | 3 = 255. A plain shift would leave white
    // at 248.
    auto x4 = [](unsigned v) { return uint8_t(v * 17); };
    auto x5 = [](unsigned v) { return uint8_t((v << 3) | (v >> 2)); };
    auto x6 = [](unsigned v) { return uint8_t((v << 2) | (v >> 4)); };
    switch (l) {
    case Layout::RGBA8888: std::memcpy(d, s, 4); break;
    case Layout::BGRA8888:
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        d[3] = s[3];
        break;
    case Layout::RGB888:
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 255;
        break;
    case Layout::RGBA4444: {
        // For example 0xF80F gives red 255, green 8 * 17 = 136, blue 0 and alpha 255.
        unsigned v = le16(s);
        d[0] = x4(v >> 12);
        d[1] = x4((v >> 8) & 15);
        d[2] = x4((v >> 4) & 15);
        d[3] = x4(v & 15);
        break;
    }
    case Layout::RGBA5551: {
        unsigned v = le16(s);
        d[0] = x5(v >> 11);
        d[1] = x5((v >> 6) & 31);
        d[2] = x5((v >> 1) & 31);
        d[3] = (v & 1) ? 255 : 0;
        break;
    }
    case Layout::RGB565: {
        unsigned v = le16(s);
        d[0] = x5(v >> 11);
        d[1] = x6((v >> 5) & 63);
        d[2] = x5(v & 31);
        d[3] = 255;
        break;
    }
    case Layout::A8:
        // Alpha-only texels become white with that alpha, while L8 below becomes an opaque grey.
        d[0] = d[1] = d[2] = 255;
        d[3] = s[0];
        break;
    case Layout::L8:
        d[0] = d[1] = d[2] = s[0];
        d[3] = 255;
        break;
    case Layout::LA88:
        d[0] = d[1] = d[2] = s[0];
        d[3] = s[1];
        break;
    default: break;
    }
}

// With `pixels` false only the size and layout are filled in (src is not read).
bool convert(Layout layout, uint32_t w, uint32_t h, const uint8_t* src, size_t available, bool flipY, bool pixels,
             PvrDecoder::Pixels& out, std::string& error) {
    // Must come before the size arithmetic: with both sides within 8192, need is at most 268435456
    // bytes and the int casts below cannot overflow.
    if (w < 1 || h < 1 || w > uint32_t(Image::kMaxSide) || h > uint32_t(Image::kMaxSide)) {
        error = fmt("size %ux%u is outside 1..%d", w, h, Image::kMaxSide);
        return false;
    }
    const uint64_t bpp = uint64_t(bytesPerPixel(layout));
    const uint64_t need = uint64_t(w) * h * bpp;
    // Only a shortage is an error. Bytes after the first w * h texels, such as smaller MIP levels,
    // are ignored.
    if (need > available) {
        error = fmt("pixel data is %zu bytes, %ux%u needs %" PRIu64, available, w, h, need);
        return false;
    }
    out.width = int(w);
    out.height = int(h);
    // Records the layout a texture may keep in GL; the rgba bytes are expanded to 8888 whatever it
    // says.
    out.format = layout == Layout::RGBA4444 ? PixelFormat::RGBA4444
                 : layout == Layout::RGB565 ? PixelFormat::RGB565
                                            : PixelFormat::RGBA8888;
    // Must stay ahead of any use of src: readSize passes a length that counts pixels it never
    // inflated.
    if (!pixels) return true;
    out.rgba.resize(size_t(w) * h * 4);
    const size_t rowIn = size_t(w) * bpp, rowOut = size_t(w) * 4;
    for (uint32_t y = 0; y < h; ++y) {
        // Rows are tightly packed. With h = 4 and flipY set, output row 0 comes from stored row 3,
        // so the result is top row first either way.
        const uint8_t* s = src + size_t(flipY ? h - 1 - y : y) * rowIn;
        uint8_t* d = out.rgba.data() + size_t(y) * rowOut;
        if (layout == Layout::RGBA8888) {
            std::memcpy(d, s, rowOut);
            continue;
        }
        for (uint32_t x = 0; x < w; ++x, s += bpp, d += 4) convertPixel(layout, s, d);
    }
    return true;
}

// Expects len to be at least kPvrHeaderSize, which decodeAny checks; otherwise the header reads
// would overrun and afterHeader would wrap around.
bool decodeV3(const uint8_t* data, size_t len, bool pixels, PvrDecoder::Pixels& out, std::string& error) {
    const uint32_t flags = le32(data + 4);
    const uint64_t format = uint64_t(le32(data + 8)) | uint64_t(le32(data + 12)) << 32;
    const uint32_t channelType = le32(data + 20);
    const uint32_t height = le32(data + 24), width = le32(data + 28);
    const uint32_t metaSize = le32(data + 48);
    // A zero high half means there are no bit counts: the low half is then the number of a
    // compressed format.
    if ((format >> 32) == 0) {
        error = fmt("compressed PVR pixel format %" PRIu64 " is not supported", format);
        return false;
    }
    Layout layout = layoutFromV3(format);
    if (layout == Layout::Unknown) {
        error = fmt("PVR pixel format 0x%016" PRIx64 " is not supported", format);
        return false;
    }
    // Unsigned integer channel types only (normalised or not); signed and float data are not ours.
    if (channelType > 10 || channelType % 2 != 0) {
        error = fmt("PVR channel type %u is not supported", channelType);
        return false;
    }
    const size_t afterHeader = len - PvrDecoder::kPvrHeaderSize;
    if (metaSize > afterHeader) {
        error = fmt("metadata of %u bytes runs past the end of the file", metaSize);
        return false;
    }
    bool flipY = false;
    const uint8_t* meta = data + PvrDecoder::kPvrHeaderSize;
    size_t left = metaSize;
    // Each block is a 12-byte head (owner tag, key, payload size) followed by its payload. Fewer
    // than 12 bytes left over cannot hold a head and are skipped.
    while (left >= 12) {
        uint32_t key = le32(meta + 4), size = le32(meta + 8);
        // left is at least 12 here, so the subtraction cannot wrap, and once this passes, 12 +
        // size is at most left. That keeps the advance below inside the metadata.
        if (size > left - 12) {
            error = fmt("a metadata block of %u bytes runs past the metadata", size);
            return false;
        }
        // Orientation block: bytes x, y, z; a non-zero y means rows are stored bottom first.
        if (std::memcmp(meta, "PVR\x03", 4) == 0 && key == 3 && size >= 3) flipY = meta[12 + 1] != 0;
        meta += 12 + size;
        left -= 12 + size;
    }
    // Set before convert, which does not touch it; decodeAny resets the whole result if convert
    // then fails.
    out.premultiplied = (flags & 0x02) != 0;
    return convert(layout, width, height, data + PvrDecoder::kPvrHeaderSize + metaSize, afterHeader - metaSize, flipY,
                   pixels, out, error);
}

// Needs the same minimum length as decodeV3. The pixels must fit in the header's own data length,
// not merely in the file, and bit 16 of the flags asks for the rows to be flipped.
bool decodeV2(const uint8_t* data, size_t len, bool pixels, PvrDecoder::Pixels& out, std::string& error) {
    const uint32_t height = le32(data + 4), width = le32(data + 8);
    const uint32_t flags = le32(data + 16), dataLength = le32(data + 20);
    Layout layout = layoutFromV2(flags & 0xFF);
    if (layout == Layout::Unknown) {
        error = fmt("PVR v2 pixel type 0x%02x is not supported", flags & 0xFF);
        return false;
    }
    const size_t afterHeader = len - PvrDecoder::kPvrHeaderSize;
    if (dataLength > afterHeader) {
        error = fmt("data length %u runs past the end of the file (%zu bytes there)", dataLength, afterHeader);
        return false;
    }
    // Nothing in the v2 header is read as a premultiplied mark, so these pixels are reported as
    // straight alpha.
    out.premultiplied = false;
    return convert(layout, width, height, data + PvrDecoder::kPvrHeaderSize, dataLength, (flags & (1u << 16)) != 0,
                   pixels, out, error);
}

// The CCZ header's checks; `declared` is the inflated length it states.
bool checkCczHeader(const uint8_t* data, size_t len, uint32_t& declared, std::string& error) {
    if (len < PvrDecoder::kCczHeaderSize) {
        error = "file too short for a CCZ header";
        return false;
    }
    // Tested apart from the general magic check so that an encrypted file gets its own message.
    if (std::memcmp(data, "CCZp", 4) == 0) {
        error = "encrypted CCZ (CCZp) is not supported";
        return false;
    }
    if (std::memcmp(data, "CCZ!", 4) != 0) {
        error = "not a CCZ file";
        return false;
    }
    const uint16_t compression = be16(data + 4), version = be16(data + 6);
    declared = be32(data + 12);
    if (compression != 0) {
        error = fmt("CCZ compression type %u is not supported (only zlib)", compression);
        return false;
    }
    if (version > 2) {
        error = fmt("CCZ version %u is not supported", version);
        return false;
    }
    if (declared == 0 || declared > kMaxInflated) {
        error = fmt("CCZ declares %u inflated bytes, outside 1..%" PRIu64, declared, kMaxInflated);
        return false;
    }
    // Deflate never packs more than 1032 bytes into one, so a larger claim is a lie; below that
    // bound the buffer can be allocated at once (at most ~1000 times the file we already hold).
    const uint64_t packed = len - PvrDecoder::kCczHeaderSize;
    // Keeps the later casts of the packed length to zlib's uInt lossless, and the product below
    // far from overflowing 64 bits.
    if (packed > UINT32_MAX) {
        error = "CCZ file too large";
        return false;
    }
    // 100 packed bytes may declare at most 100 * 1032 + 64 = 103264; the 64 is slack for tiny
    // streams.
    if (declared > packed * kMaxDeflateRatio + 64) {
        error = fmt("CCZ declares %u inflated bytes, more than %" PRIu64 " packed bytes can hold", declared, packed);
        return false;
    }
    return true;
}

// zlib's streaming inflate tells a stream cut short from one that is corrupt, which libdeflate's
// one-shot decompressor does not: it runs only for a stream libdeflate refused, to say why.
bool inflateWithZlib(const uint8_t* data, uint64_t packed, uint32_t declared, std::vector<uint8_t>& out,
                     std::string& error) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        error = "zlib initialisation failed";
        return false;
    }
    out.resize(declared);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(packed);
    zs.next_out = out.data();
    zs.avail_out = declared;
    int rc;
    // Ends when the output is full, the stream ends or zlib reports an error. Running out of input
    // shows up as Z_BUF_ERROR, since no progress is possible, so a short file cannot loop forever.
    do {
        rc = inflate(&zs, Z_NO_FLUSH);
    } while (rc == Z_OK && zs.avail_out > 0);
    // A full buffer with Z_OK may only mean that the zlib trailer is still unread. The extra call
    // lets zlib check it and report Z_STREAM_END, with total_out still equal to declared.
    if (rc == Z_OK) {
        // Full: the stream must end here; one more byte of output means it is too long.
        uint8_t probe;
        zs.next_out = &probe;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (zs.total_out > declared) {
            error = fmt("inflated data is longer than the %u bytes the header declares", declared);
            // rc could be Z_STREAM_END or Z_OK at this point; overwriting it makes sure the
            // success test below fails.
            rc = Z_DATA_ERROR;
        }
    }
    // Take the count and the message while the stream is still open.
    const size_t produced = zs.total_out;
    const std::string zmsg = zs.msg ? zs.msg : "error " + std::to_string(rc);
    inflateEnd(&zs);
    if (rc == Z_STREAM_END && produced == declared) return true;
    // The caller hands in an empty error, so text here is the "longer than" message from the probe
    // and must be kept.
    if (error.empty()) {
        if (rc == Z_STREAM_END) error = fmt("inflated %zu bytes, the header declares %u", produced, declared);
        else if (rc == Z_BUF_ERROR || rc == Z_OK) error = "truncated zlib data";
        else error = "corrupt zlib data: " + zmsg;
    }
    out.clear();
    return false;
}

}  // namespace

// Accepts the encrypted magic as well, so such a file reaches checkCczHeader and is refused by
// name.
bool PvrDecoder::isCcz(const uint8_t* data, size_t len) {
    return len >= 4 && (std::memcmp(data, "CCZ!", 4) == 0 || std::memcmp(data, "CCZp", 4) == 0);
}

// The two constants are the v3 magic "PVR\3" read in either byte order; the swapped one is
// recognised so that decodeAny can say why it is refused. A v2 header has its tag at bytes 44 to
// 47, hence the 48.
bool PvrDecoder::isPvr(const uint8_t* data, size_t len) {
    if (len >= 4 && (le32(data) == 0x03525650 || le32(data) == 0x50565203)) return true;
    return len >= 48 && std::memcmp(data + 44, "PVR!", 4) == 0;
}

bool PvrDecoder::inflateCcz(const uint8_t* data, size_t len, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    error.clear();
    uint32_t declared = 0;
    if (!checkCczHeader(data, len, declared, error)) return false;
    const uint8_t* in = data + kCczHeaderSize;
    const uint64_t packed = len - kCczHeaderSize;
    // libdeflate's one-shot inflate is several times faster than zlib's streaming one, and a
    // texture sheet is inflated whole anyway.
    struct Free {
        void operator()(libdeflate_decompressor* p) const { libdeflate_free_decompressor(p); }
    };
    // One decompressor per thread, reused between calls and freed when the thread ends. libdeflate
    // does not allow one to be used by two threads at once.
    thread_local std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor) {
        error = "cannot start inflating";
        return false;
    }
    out.resize(declared);
    size_t produced = 0;
    // Because produced is passed, libdeflate reports success even when the output is shorter than
    // the buffer, so the length has to be compared by hand.
    switch (libdeflate_zlib_decompress(decompressor.get(), in, size_t(packed), out.data(), declared, &produced)) {
    case LIBDEFLATE_SUCCESS:
        if (produced == declared) return true;
        error = fmt("inflated %zu bytes, the header declares %u", produced, declared);
        break;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        error = fmt("inflated data is longer than the %u bytes the header declares", declared);
        break;
    default:
        // The zlib pass starts over from the first packed byte and fills out again. If it accepts
        // the stream, its result is used.
        if (inflateWithZlib(in, packed, declared, out, error)) return true;
        if (error.empty()) error = "corrupt zlib data";
        break;
    }
    out.clear();
    return false;
}

namespace {

// Shared by decodePvr and readSize. The length check up front is what lets both header parsers
// read their fixed offsets without checks of their own. With pixels false, len may exceed the
// bytes really held, as long as the header and the v3 metadata are present.
bool decodeAny(const uint8_t* data, size_t len, bool pixels, PvrDecoder::Pixels& out, std::string& error) {
    out = PvrDecoder::Pixels();
    error.clear();
    if (len < PvrDecoder::kPvrHeaderSize) {
        error = "file too short for a PVR header";
        return false;
    }
    if (le32(data) == 0x50565203) {
        error = "big-endian PVR files are not supported";
        return false;
    }
    bool ok = false;
    if (le32(data) == 0x03525650) ok = decodeV3(data, len, pixels, out, error);
    else if (le32(data) == PvrDecoder::kPvrHeaderSize && std::memcmp(data + 44, "PVR!", 4) == 0)
        ok = decodeV2(data, len, pixels, out, error);
    else error = "not a PVR texture";
    // The parsers may have set premultiplied or the size before failing, so drop any partial
    // result.
    if (!ok) out = PvrDecoder::Pixels();
    return ok;
}

}  // namespace

// Takes plain PVR bytes only; a CCZ has to go through inflateCcz first.
bool PvrDecoder::decodePvr(const uint8_t* data, size_t len, Pixels& out, std::string& error) {
    return decodeAny(data, len, true, out, error);
}

// Fills the same Pixels as decodePvr but leaves rgba empty.
bool PvrDecoder::readSize(const uint8_t* data, size_t len, Pixels& out, std::string& error) {
    if (!isCcz(data, len)) return decodeAny(data, len, false, out, error);
    out = Pixels();
    error.clear();
    uint32_t declared = 0;
    if (!checkCczHeader(data, len, declared, error)) return false;
    // The PVR header, then (v3) as much metadata as it declares: all that the size and layout
    // need. The header's checks then see the whole inflated length the CCZ declares.
    std::vector<uint8_t> head(std::min<size_t>(declared, kPvrHeaderSize));
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        error = "zlib initialisation failed";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(data + kCczHeaderSize);
    zs.avail_in = uInt(len - kCczHeaderSize);
    // Continues the same stream, writing from offset from to the end of head. Nothing to write
    // counts as success, which covers a v3 file without metadata.
    auto fill = [&](size_t from) {
        zs.next_out = head.data() + from;
        zs.avail_out = uInt(head.size() - from);
        int rc = Z_OK;
        while (zs.avail_out > 0 && rc == Z_OK) rc = inflate(&zs, Z_NO_FLUSH);
        return zs.avail_out == 0;
    };
    bool ok = fill(0);
    // Only v3 has metadata to fetch. When declared is below the header size, head is shorter too,
    // and decodeAny refuses it by length before reading a field.
    if (ok && head.size() == kPvrHeaderSize && le32(head.data()) == 0x03525650) {
        // Capped by what the CCZ declares, so a huge metadata size cannot cause a huge allocation;
        // decodeV3 then sees the uncapped field and reports it.
        const size_t meta = std::min<size_t>(le32(head.data() + 48), declared - kPvrHeaderSize);
        // Growing may move the buffer, so fill takes head.data() afresh on each call.
        head.resize(kPvrHeaderSize + meta);
        ok = fill(kPvrHeaderSize);
    }
    inflateEnd(&zs);
    if (!ok) {
        error = "truncated or corrupt zlib data";
        return false;
    }
    // Only the header and metadata are read; the declared length stands for the pixels after them.
    return decodeAny(head.data(), declared, false, out, error);
}

}  // namespace engine
