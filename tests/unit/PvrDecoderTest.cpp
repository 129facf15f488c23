/*
 * Builds tiny textures in memory with the fixtures and checks what PvrDecoder makes of them: pixel
 * values, row order, flags, sizes and error texts. decodePvr takes a bare PVR, so a CCZ container
 * has to go through inflateCcz first, while readSize is given either kind directly. Most tests
 * walk a table of cases whose name or expected text is printed on failure, and the refused cases
 * also check that no output is left behind.
 */
#include <gtest/gtest.h>

#include "engine/resource/PvrDecoder.h"
#include "unit/PvrFixtures.h"

using namespace engine;
using namespace fixtures;

namespace {

// One expected or decoded pixel, in the byte order of the decoder's output.
struct Rgba {
    uint8_t r, g, b, a;
};

// Needs at least one decoded pixel, so callers assert that decoding succeeded before they use it.
Rgba firstPixel(const PvrDecoder::Pixels& p) { return {p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]}; }

}  // namespace

TEST(PvrDecoder, ConvertsEachPixelFormatToRgba8888) {
    struct Case {
        const char* name;
        bool v3;
        // Holds the whole 64-bit pixel format for v3; for v2 it is the pixel type, narrowed to 32
        // bits and passed as the header flags.
        uint64_t format;
        Bytes pixel;
        // Narrow channels are stretched to the full 0 to 255: in word 0xF84C the nibbles F, 8, 4,
        // C times 17 give 255, 136, 68, 204. A format without alpha reads as 255, alpha alone
        // comes with white, and luminance fills red, green and blue alike.
        Rgba want;
    } cases[] = {
        {"RGBA8888", true, 0x0808080861626772ull, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"BGRA8888", true, 0x0808080861726762ull, {30, 20, 10, 40}, {10, 20, 30, 40}},
        {"RGB888", true, 0x0008080800626772ull, {10, 20, 30}, {10, 20, 30, 255}},
        {"RGBA4444", true, 0x0404040461626772ull, {0x4C, 0xF8}, {255, 136, 68, 204}},  // word 0xF84C
        {"RGBA5551", true, 0x0105050561626772ull, {0x3F, 0xF8}, {255, 0, 255, 255}},   // 11111 00000 11111 1
        {"RGB565", true, 0x0005060500626772ull, {0xE0, 0x07}, {0, 255, 0, 255}},       // pure green
        {"A8", true, 0x0000000800000061ull, {77}, {255, 255, 255, 77}},
        {"L8", true, 0x000000080000006cull, {90}, {90, 90, 90, 255}},
        {"LA88", true, 0x000008080000616cull, {90, 7}, {90, 90, 90, 7}},
        {"v2 RGBA8888", false, 0x12, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"v2 RGBA4444", false, 0x10, {0x4C, 0xF8}, {255, 136, 68, 204}},
        {"v2 RGB565", false, 0x13, {0x1F, 0x00}, {0, 0, 255, 255}},
        {"v2 A8", false, 0x1B, {200}, {255, 255, 255, 200}},
        {"v2 BGRA8888", false, 0x1A, {3, 2, 1, 4}, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        Bytes file = c.v3 ? pvr3(1, 1, c.pixel, c.format) : pvr2(1, 1, uint32_t(c.format), c.pixel);
        PvrDecoder::Pixels px;
        std::string error;
        ASSERT_TRUE(PvrDecoder::decodePvr(file.data(), file.size(), px, error)) << c.name << ": " << error;
        ASSERT_EQ(px.width, 1);
        Rgba got = firstPixel(px);
        // Compared as int vectors because Rgba has no operator== and gtest would print uint8_t
        // values as characters; a mismatch then shows all four channels as numbers.
        EXPECT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}),
                  (std::vector<int>{c.want.r, c.want.g, c.want.b, c.want.a}))
            << c.name;
    }
}

TEST(PvrDecoder, RowsComeTopFirstAndFlipFlagsAreHonoured) {
    const Bytes rows = {1, 1, 1, 1, 2, 2, 2, 2};  // 1x2: top row 1, bottom row 2
    Bytes orientYUp;                              // PVR3 orientation block: x=0, y=1, z=0
    orientYUp.insert(orientYUp.end(), {'P', 'V', 'R', 3});
    // The first 3 is the block's key and the second is the length of its data, the three axis
    // bytes that follow.
    putLE32(orientYUp, 3);
    putLE32(orientYUp, 3);
    orientYUp.insert(orientYUp.end(), {0, 1, 0});
    struct Case {
        const char* name;
        Bytes file;
        // Value expected in the first output row: 1 when the stored order is kept, 2 when the rows
        // had to be swapped.
        uint8_t top;
    } cases[] = {
        {"v3 plain", pvr3(1, 2, rows), 1},
        {"v3 y-up orientation", pvr3(1, 2, rows, kRGBA8888, 0, orientYUp), 2},
        {"v2 plain", pvr2(1, 2, 0x12, rows), 1},
        {"v2 flipped flag", pvr2(1, 2, 0x12 | (1u << 16), rows), 2},
    };
    for (const auto& c : cases) {
        PvrDecoder::Pixels px;
        std::string error;
        ASSERT_TRUE(PvrDecoder::decodePvr(c.file.data(), c.file.size(), px, error)) << c.name << ": " << error;
        EXPECT_EQ(px.rgba[0], c.top) << c.name;
    }
}

TEST(PvrDecoder, ReadsThePremultipliedFlag) {
    const Bytes pixel = {10, 10, 10, 20};
    PvrDecoder::Pixels px;
    std::string error;
    // The two files differ only in the flags field, so the pixel values cannot be what decides the
    // result.
    Bytes straight = pvr3(1, 1, pixel), premul = pvr3(1, 1, pixel, kRGBA8888, 0x02);
    ASSERT_TRUE(PvrDecoder::decodePvr(straight.data(), straight.size(), px, error));
    EXPECT_FALSE(px.premultiplied);
    ASSERT_TRUE(PvrDecoder::decodePvr(premul.data(), premul.size(), px, error));
    EXPECT_TRUE(px.premultiplied);
}

TEST(PvrDecoder, CczInflatesToTheDeclaredLengthOnly) {
    // 52 header bytes and 4 x 4 x 4 = 64 pixel bytes make 116, the figure behind the 115, 116 and
    // 117 in the messages below.
    Bytes payload = pvr3(4, 4, Bytes(64, 0xAB));
    Bytes out;
    std::string error;
    Bytes good = ccz(payload);
    ASSERT_TRUE(PvrDecoder::inflateCcz(good.data(), good.size(), out, error)) << error;
    EXPECT_EQ(out, payload);
    // The same payload marked as version 1, which must be accepted just as the default version 2
    // is.
    Bytes v1 = ccz(payload, -1, 0, "CCZ!", 0, 1);
    EXPECT_TRUE(PvrDecoder::inflateCcz(v1.data(), v1.size(), out, error)) << error;

    struct Case {
        const char* name;
        Bytes file;
        // The 10 << 20 case declares 10485760 bytes. Deflate expands at most about 1032 to 1, so a
        // stream packed from 116 bytes can never reach that, and the length is refused for what it
        // claims. Cutting 6 bytes takes the 4-byte zlib checksum and the end of the data before
        // it.
        const char* expect;
    } cases[] = {
        {"declared too long", ccz(payload, int64_t(payload.size()) + 1), "inflated 116 bytes, the header declares 117"},
        {"declared too short", ccz(payload, int64_t(payload.size()) - 1), "longer than the 115 bytes"},
        {"truncated zlib", ccz(payload, -1, 6), "truncated zlib data"},
        {"encrypted", ccz(payload, -1, 0, "CCZp"), "encrypted CCZ"},
        {"bzip2", ccz(payload, -1, 0, "CCZ!", 1), "compression type 1 is not supported"},
        {"version 3", ccz(payload, -1, 0, "CCZ!", 0, 3), "CCZ version 3 is not supported"},
        {"zero length", ccz(payload, 0), "outside 1.."},
        {"huge length", ccz(payload, 0xFFFFFFFFll), "outside 1.."},
        {"more than deflate can hold", ccz(payload, 10 << 20), "more than"},
        {"short header", Bytes{'C', 'C', 'Z', '!', 0, 0}, "too short"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(PvrDecoder::inflateCcz(c.file.data(), c.file.size(), out, error)) << c.name;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
        // out still holds the payload from the version 1 call when the first case runs, so this
        // shows that a failure clears it.
        EXPECT_TRUE(out.empty()) << c.name;
    }
    Bytes corrupt = good;
    // The CCZ header takes bytes 0 to 15 (4 + 2 + 2 + 4 + 4), so index 16 is the first byte of the
    // stream.
    corrupt[16] ^= 0xFF;  // zlib header byte
    EXPECT_FALSE(PvrDecoder::inflateCcz(corrupt.data(), corrupt.size(), out, error));
    EXPECT_NE(error.find("corrupt zlib data"), std::string::npos) << error;
}

TEST(PvrDecoder, HeaderSizesAreCheckedAgainstTheData) {
    Bytes badMeta;  // a block claiming more bytes than the metadata holds
    badMeta.insert(badMeta.end(), {'P', 'V', 'R', 3});
    putLE32(badMeta, 3);
    putLE32(badMeta, 100);
    Bytes hugeMetaSize = pvr3(1, 1, {1, 2, 3, 4});
    // Twelve 4-byte fields come before the metadata size, which puts it at offset 48. Setting its
    // two low bytes claims 65535 bytes in a file of 56.
    hugeMetaSize[48] = 0xFF;
    hugeMetaSize[49] = 0xFF;
    struct Case {
        const char* name;
        Bytes file;
        // Each file is wrong in the one respect its message names. The 8193-wide one has all its
        // pixels, so only the side limit can refuse it, and the 60 bytes of 'x' are longer than a
        // 52-byte header, so the signature decides rather than the length.
        const char* expect;
    } cases[] = {
        {"short pixel data", pvr3(4, 4, Bytes(63)), "pixel data is 63 bytes, 4x4 needs 64"},
        {"side too large", pvr3(8193, 1, Bytes(8193 * 4)), "outside 1..8192"},
        {"zero side", pvr3(0, 4, {}), "outside 1..8192"},
        {"both sides huge", pvr3(0xFFFFFFFF, 0xFFFFFFFF, {}), "outside 1..8192"},
        {"metadata block overruns", pvr3(1, 1, Bytes(4), kRGBA8888, 0, badMeta), "runs past the metadata"},
        {"metadata size overruns", hugeMetaSize, "runs past the end"},
        {"compressed format", pvr3(4, 4, Bytes(8), 3), "compressed PVR pixel format 3"},
        {"unknown format", pvr3(1, 1, Bytes(4), 0x0808080862616772ull), "pixel format 0x0808080862616772"},
        {"v2 data length overruns", pvr2(2, 2, 0x12, Bytes(16), 1), "data length 17 runs past"},
        {"v2 data too short", pvr2(2, 2, 0x12, Bytes(12)), "pixel data is 12 bytes, 2x2 needs 16"},
        {"v2 PVRTC", pvr2(2, 2, 0x19, Bytes(16)), "pixel type 0x19"},
        {"short header", Bytes(40), "too short for a PVR header"},
        {"not pvr", Bytes(60, 'x'), "not a PVR texture"},
    };
    for (auto& c : cases) {
        PvrDecoder::Pixels px;
        std::string error;
        EXPECT_FALSE(PvrDecoder::decodePvr(c.file.data(), c.file.size(), px, error)) << c.name;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(px.rgba.empty()) << c.name;
    }
}

// Runs that draw nothing read only a texture's size and layout: the same figures as a full decode,
// no pixels, and a CCZ inflated only as far as the header and its metadata.
TEST(PvrDecoder, ReadSizeAgreesWithTheFullDecodeWithoutPixels) {
    const uint64_t kRGB565 = 0x0005060500626772ull;
    Bytes orientation = {'P', 'V', 'R', 3};  // a metadata block: rows stored bottom first
    putLE32(orientation, 3);
    putLE32(orientation, 3);
    orientation.insert(orientation.end(), {0, 1, 0});
    struct Case {
        const char* name;
        // Width and height differ in each case, so swapping them would show.
        Bytes file;
    } cases[] = {
        {"pvr3", pvr3(8, 4, Bytes(128, 7))},
        {"ccz pvr3 16-bit", ccz(pvr3(6, 3, Bytes(36, 7), kRGB565))},
        {"ccz pvr3 with metadata", ccz(pvr3(2, 5, Bytes(40, 1), kRGBA8888, 0, orientation))},
        {"ccz pvr2", ccz(pvr2(3, 2, 0x12, Bytes(24, 5)))},
    };
    for (auto& c : cases) {
        PvrDecoder::Pixels full, size;
        std::string error;
        const uint8_t* data = c.file.data();
        size_t len = c.file.size();
        Bytes inflated;
        // Only the full decode needs the container opened here; readSize below gets the original
        // bytes, CCZ or not.
        if (PvrDecoder::isCcz(data, len)) {
            ASSERT_TRUE(PvrDecoder::inflateCcz(data, len, inflated, error)) << c.name << ": " << error;
            ASSERT_TRUE(PvrDecoder::decodePvr(inflated.data(), inflated.size(), full, error))
                << c.name << ": " << error;
        } else {
            ASSERT_TRUE(PvrDecoder::decodePvr(data, len, full, error)) << c.name << ": " << error;
        }
        ASSERT_TRUE(PvrDecoder::readSize(data, len, size, error)) << c.name << ": " << error;
        EXPECT_EQ(size.width, full.width) << c.name;
        EXPECT_EQ(size.height, full.height) << c.name;
        EXPECT_EQ(size.format, full.format) << c.name;
        EXPECT_TRUE(size.rgba.empty()) << c.name;
    }
    // What the header says is still checked; a stream that ends inside the header is refused.
    struct Bad {
        const char* name;
        Bytes file;
        // The first case is a complete zlib stream that declares only 40 bytes, fewer than the 52
        // of a PVR header.
        const char* expect;
    } bad[] =
        {
            {"header cut short", ccz(pvr3(4, 4, Bytes(64)), 40), "too short"},
            {"stream cut in the header",
             [] {
        Bytes b = ccz(pvr3(4, 4, Bytes(64)));
        // Keeps the 16-byte CCZ header and just 4 bytes of the zlib stream.
        b.resize(20);
        return b;
             }(),
             "zlib"},
            {"pixels missing", pvr3(4, 4, Bytes(10)), "needs 64"},
            {"unknown layout", ccz(pvr3(4, 4, Bytes(64), 0x0102030400000000ull)), "not supported"},
    };
    for (auto& c : bad) {
        PvrDecoder::Pixels px;
        std::string error;
        EXPECT_FALSE(PvrDecoder::readSize(c.file.data(), c.file.size(), px, error)) << c.name;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    }
}
