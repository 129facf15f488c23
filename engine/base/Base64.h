// Base64 with the standard alphabet and '=' padding: the save entries, the <data> of property
// lists and the tile layers of maps all use it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Base64 {
public:
    // The value of one digit of the alphabet, -1 for any other character.
    static int digit(unsigned char c);

    // Every 3 bytes as 4 digits; a last group of 1 or 2 bytes is padded with '=' to 4.
    static std::string encode(const unsigned char* data, size_t len);

    // Strict: white space anywhere is skipped, and after the first '=' only padding and white
    // space may follow. False on any other character. `out` is resized to what was decoded.
    static bool decode(const char* text, size_t len, std::string& out);
    static bool decode(const char* text, size_t len, std::vector<uint8_t>& out);

    // Lenient: decodes the digits up to the first character outside the alphabet ('=' included)
    // and ignores the rest. Returns how many digits were read.
    static size_t decodePrefix(const std::string& text, std::string& out);

    // The most bytes `len` characters can decode to.
    static size_t decodedBound(size_t len) { return len / 4 * 3 + 3; }

private:
    // The strict decoder into a buffer of decodedBound(len) bytes; `written` is what it filled.
    static bool decodeInto(const char* text, size_t len, uint8_t* out, size_t& written);
};

}  // namespace engine
