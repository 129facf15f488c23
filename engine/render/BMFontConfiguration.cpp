/*
 * Turns the text of a .fnt file into line metrics, page paths, glyphs and kerning pairs, and keeps
 * one parsed font per resolved path. create() resolves the name, looks in the cache and, on a
 * miss, hands the file's text to initWithString(). That walks the text line by line, splits each
 * line into a tag and key=value pairs, and stores a record according to the tag. Checks that need
 * the whole file run after the last line, so records may come in any order.
 */
#include "engine/render/BMFontConfiguration.h"

#include <cerrno>
#include <cstdlib>
#include <map>

#include "engine/base/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {

namespace {

// A function-local static is built on first call, so the cache doesn't depend on the
// initialisation order of other globals.
std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::map<std::string, RefPtr<BMFontConfiguration>> c;
    return c;
}

// Splits `key=value` pairs on whitespace outside double quotes; quotes are dropped.
std::vector<std::pair<std::string, std::string>> splitPairs(const std::string& line, std::string& tag) {
    // `char id=65 x=2` gives the tag "char" and the pairs (id, 65) and (x, 2); `face="My Font"`
    // keeps its space. A word without '=' becomes a key with an empty value. Carriage returns
    // count as whitespace, so files with CRLF line ends parse the same way.
    std::vector<std::pair<std::string, std::string>> out;
    size_t i = 0, n = line.size();
    auto skipWs = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipWs();
    size_t t = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    tag = line.substr(t, i - t);
    while (true) {
        skipWs();
        if (i >= n) break;
        size_t k = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        std::string key = line.substr(k, i - k);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                // The search starts after the opening quote. If no closing quote follows, the
                // value takes the rest of the line and the loop ends.
                size_t close = line.find('"', i + 1);
                if (close == std::string::npos) close = n;
                value = line.substr(i + 1, close - i - 1);
                i = close < n ? close + 1 : n;
            } else {
                size_t v = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(v, i - v);
            }
        }
        out.emplace_back(std::move(key), std::move(value));
    }
    return out;
}

// Accepts a whole decimal number only: "" and "12px" fail, and so does a value too large for long
// long. errno is cleared first because strtoll sets it on overflow but doesn't reset it on
// success.
bool toInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

// The returned font belongs to the cache, so a caller that needs it beyond purgeCache() must
// retain it. A failed load isn't cached: the next call reads the file and logs again.
BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(fntFile);
    if (full.empty()) {
        logError("font", "cannot load \"%s\": file not found", fntFile.c_str());
        return nullptr;
    }
    auto it = cache().find(full);
    if (it != cache().end()) return it->second.get();
    auto* cfg = new BMFontConfiguration();
    if (!cfg->initWithString(fu->getStringFromFile(full), fntFile, FileUtils::dirname(full))) {
        logError("font", "%s", cfg->getError().c_str());
        delete cfg;
        return nullptr;
    }
    cache()[full] = cfg;
    cfg->release();  // the cache holds it
    return cfg;
}

void BMFontConfiguration::purgeCache() { cache().clear(); }

// Expects a fresh object, as nothing from an earlier parse is cleared. On failure the records read
// so far stay in place, which is why create() deletes the object.
bool BMFontConfiguration::initWithString(const std::string& text, const std::string& name, const std::string& pageDir) {
    std::string dir = pageDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    bool haveCommon = false;
    size_t pos = 0;
    int lineNo = 0;
    // Returns false so that callers can write `return fail(...)`. The checks after the loop report
    // the number of the last line read.
    auto fail = [&](const std::string& why) {
        error_ = "cannot load \"" + name + "\": line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        std::string tag;
        auto pairs = splitPairs(line, tag);
        if (tag.empty()) continue;
        // A missing key yields the default and counts as success; only a malformed value fails. If
        // a key is repeated, the first one counts. Passing -1 as the default for ids makes a
        // missing id fail the range check that follows.
        auto num = [&](const char* key, long long def, long long& out) {
            out = def;
            for (auto& [k, v] : pairs)
                if (k == key) return toInt(v, out);
            return true;
        };
        if (tag == "info") {
            for (auto& [k, v] : pairs)
                if (k == "face") face_ = v;
        } else if (tag == "common") {
            long long lh, base, sw, sh;
            if (!num("lineHeight", 0, lh) || !num("base", 0, base) || !num("scaleW", 0, sw) || !num("scaleH", 0, sh))
                return fail("bad number in common");
            // With a default of 0, a common line without lineHeight is rejected here too.
            if (lh <= 0 || lh > 4096) return fail("lineHeight out of range");
            lineHeight_ = int(lh);
            base_ = int(base);
            scaleW_ = int(sw);
            scaleH_ = int(sh);
            haveCommon = true;
        } else if (tag == "page") {
            long long id;
            std::string file;
            if (!num("id", -1, id)) return fail("bad page id");
            for (auto& [k, v] : pairs)
                if (k == "file") file = v;
            if (id < 0 || id > 255 || file.empty()) return fail("page needs an id (0..255) and a file");
            // Pages may arrive in any order. If id=2 comes first, the vector grows to three
            // entries, and 0 and 1 stay empty strings, which mean "not declared".
            if (size_t(id) >= pages_.size()) pages_.resize(size_t(id) + 1);
            std::string why;
            pages_[size_t(id)] = FileUtils::getInstance()->resolveReference(dir, file, why);
            if (pages_[size_t(id)].empty()) return fail("page \"" + file + "\" " + why);
        } else if (tag == "char") {
            long long id, x, y, w, h, xo, yo, xa, page;
            if (!num("id", -1, id) || !num("x", 0, x) || !num("y", 0, y) || !num("width", 0, w) ||
                !num("height", 0, h) || !num("xoffset", 0, xo) || !num("yoffset", 0, yo) || !num("xadvance", 0, xa) ||
                !num("page", 0, page))
                return fail("bad number in char");
            // 0x10FFFF is the last Unicode code point. Checking before the casts below keeps a
            // negative or huge id from wrapping into a valid uint32_t.
            if (id < 0 || id > 0x10FFFF) return fail("char id out of range");
            if (x < 0 || y < 0 || w < 0 || h < 0 || x > 8192 || y > 8192 || w > 8192 || h > 8192)
                return fail("char rect out of range");
            if (std::llabs(xo) > 8192 || std::llabs(yo) > 8192 || std::llabs(xa) > 8192)
                return fail("char offsets out of range");
            if (page < 0 || page > 255) return fail("char page out of range");
            BMFontGlyph g;
            g.id = uint32_t(id);
            g.rect = Rect(float(x), float(y), float(w), float(h));
            g.xOffset = int(xo);
            g.yOffset = int(yo);
            g.xAdvance = int(xa);
            g.page = int(page);
            // A later char line with the same id replaces the earlier glyph.
            glyphs_[g.id] = g;
        } else if (tag == "kerning") {
            long long a, b, amount;
            if (!num("first", -1, a) || !num("second", -1, b) || !num("amount", 0, amount))
                return fail("bad number in kerning");
            if (a < 0 || b < 0 || a > 0x10FFFF || b > 0x10FFFF || std::llabs(amount) > 8192)
                return fail("kerning out of range");
            // The order of the pair matters: the first id fills the key's upper 32 bits, so (65,
            // 86) and (86, 65) are separate entries.
            kerning_[pairKey(uint32_t(a), uint32_t(b))] = int(amount);
        }
        // chars/kernings counts and unknown tags are not needed: the records speak for themselves.
    }
    if (!haveCommon) return fail("no common line");
    if (pages_.empty()) return fail("no page");
    // Checked only now because a char line may precede its page line. With pages 0 and 2 declared,
    // a glyph on page 1 passes the size test but fails on the empty name.
    for (const auto& [id, g] : glyphs_)
        if (size_t(g.page) >= pages_.size() || pages_[size_t(g.page)].empty())
            return fail("char " + std::to_string(id) + " uses a page that is not declared");
    return true;
}

// The pointer leads into this font's own table, so it must not outlive the font.
const BMFontGlyph* BMFontConfiguration::getGlyph(uint32_t id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
    auto it = kerning_.find(pairKey(first, second));
    return it == kerning_.end() ? 0 : it->second;
}

}  // namespace engine
