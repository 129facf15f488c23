// BMFontConfiguration: a bitmap font read from an AngelCode text .fnt file: line metrics, page
// files (resolved beside the .fnt), glyph rects and offsets, kerning pairs. Loaded once per file and
// shared by every label that uses it.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

struct BMFontGlyph {
    uint32_t id = 0;
    Rect rect;  // in the page texture, pixels, origin top-left
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

class BMFontConfiguration : public Ref {
public:
    // Cached by full path; null and one log line naming the file (and line) when it is bad.
    static BMFontConfiguration* create(const std::string& fntFile);
    static void purgeCache();
    // Parses .fnt text; `pageDir` is prepended to page file names. False + getError() when bad.
    bool initWithString(const std::string& text, const std::string& nameForErrors, const std::string& pageDir);
    bool init() { return true; }

    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    const std::string& getFace() const { return face_; }
    const std::vector<std::string>& getPages() const { return pages_; }
    const BMFontGlyph* getGlyph(uint32_t id) const;
    size_t getGlyphCount() const { return glyphs_.size(); }
    size_t getKerningCount() const { return kerning_.size(); }
    // Added to the cursor when `second` directly follows `first`.
    int getKerning(uint32_t first, uint32_t second) const;
    const std::string& getError() const { return error_; }

private:
    static uint64_t pairKey(uint32_t a, uint32_t b) { return uint64_t(a) << 32 | b; }
    std::string face_;
    int lineHeight_ = 0, base_ = 0, scaleW_ = 0, scaleH_ = 0;
    std::vector<std::string> pages_;
    std::unordered_map<uint32_t, BMFontGlyph> glyphs_;
    std::unordered_map<uint64_t, int> kerning_;
    std::string error_;
};

}  // namespace engine
