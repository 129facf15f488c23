/*
 * Converts between bytes and Base64 text by moving bits through an integer accumulator. Both
 * decode() overloads size their output for the worst case, let decodeInto() fill it and then trim
 * it. decodePrefix() has its own loop because it stops at the first character that is not a digit
 * instead of failing.
 */
#include "engine/base/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

// Digit values, with white space and padding marked, so the decoders need one look-up a character
// (tile layers of large maps run through here).
const std::array<int8_t, 256>& table() {
    // Built once, on the first call; entries left at -1 are characters to reject.
    static const auto t = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
        t[static_cast<uint8_t>(' ')] = t[static_cast<uint8_t>('\n')] = t[static_cast<uint8_t>('\r')] =
            t[static_cast<uint8_t>('\t')] = kSpace;
        t[static_cast<uint8_t>('=')] = kPad;
        return t;
    }();
    return t;
}

}  // namespace

int Base64::digit(unsigned char c) {
    int v = table()[c];
    // Folds the space and padding marks into -1, so callers see just digit or no digit.
    return v >= 0 ? v : -1;
}

std::string Base64::encode(const unsigned char* data, size_t len) {
    std::string out;
    // Rounds up to whole groups: 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
    out.reserve((len + 2) / 3 * 4);
    for (size_t i = 0; i < len; i += 3) {
        size_t n = len - i < 3 ? len - i : 3;
        // The group sits at the top of 24 bits, with absent bytes left zero. The single byte "M"
        // (77) gives digits 19 and 16, so "TQ==".
        unsigned v = static_cast<unsigned>(data[i]) << 16;
        if (n > 1) v |= static_cast<unsigned>(data[i + 1]) << 8;
        if (n > 2) v |= data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

bool Base64::decodeInto(const char* text, size_t len, uint8_t* out, size_t& written) {
    const auto& t = table();
    uint8_t* o = out;
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (size_t i = 0; i < len; ++i) {
        int v = t[static_cast<uint8_t>(text[i])];
        if (v >= 0) {
            if (padding) return false;  // nothing but padding may follow the padding
            // Old bits are never cleared: they shift out at the top, and the cast to a byte drops
            // those above the low eight.
            acc = (acc << 6) | static_cast<uint32_t>(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                *o++ = static_cast<uint8_t>(acc >> bits);
            }
        } else if (v == kPad) {
            // The number of '=' is not counted, so "TQ" and "TQ==" both decode to "M"; the four
            // bits left over are dropped.
            padding = true;
        } else if (v != kSpace) {
            return false;
        }
    }
    written = static_cast<size_t>(o - out);
    return true;
}

bool Base64::decode(const char* text, size_t len, std::vector<uint8_t>& out) {
    // decodeInto() does no bounds check, so the room must exist first. For 7 characters the bound
    // is 6, and at most 5 bytes are written.
    out.resize(decodedBound(len));
    size_t n = 0;
    if (!decodeInto(text, len, out.data(), n)) return false;
    out.resize(n);
    return true;
}

bool Base64::decode(const char* text, size_t len, std::string& out) {
    out.resize(decodedBound(len));
    size_t n = 0;
    bool ok = decodeInto(text, len, reinterpret_cast<uint8_t*>(out.data()), n);
    // A failed decode leaves an empty string, not the bytes decoded before the bad character.
    out.resize(ok ? n : 0);
    return ok;
}

size_t Base64::decodePrefix(const std::string& text, std::string& out) {
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    size_t used = 0;
    for (char c : text) {
        // White space ends the prefix too, since digit() gives -1 for it. For "TQ==" the result is
        // 2 with "M" in `out`.
        int v = digit(static_cast<unsigned char>(c));
        if (v < 0) break;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        ++used;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return used;
}

}  // namespace engine
