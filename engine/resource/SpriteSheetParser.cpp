/*
 * Turns a parsed plist, or its raw bytes, into a sorted list of frames. parseData checks that the
 * root is a dict and passes it to parse, which reads the metadata first because the format found
 * there decides which keys each frame entry must have. A FrameReader then reads one entry at a
 * time, and its text fields go through the public parse functions, which share one number
 * splitter. The first bad frame ends the whole parse with false and a message naming it, so the
 * output is complete only when true is returned.
 */
#include "engine/resource/SpriteSheetParser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/resource/PlistReader.h"

namespace engine {

namespace {

// Splits "{{1, 2},{3,4}}" into its numbers; false on anything that is not a finite number.
bool numbers(const std::string& s, float* out, size_t want) {
    // Braces only group for the reader and are dropped, so the example becomes "1,2,3,4" and the
    // caller's count alone tells a rect from a pair.
    std::string flat;
    for (char c : s)
        if (c != '{' && c != '}' && c != ' ' && c != '\t') flat.push_back(c);
    size_t count = 0, pos = 0;
    while (true) {
        size_t comma = flat.find(',', pos);
        std::string token = flat.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // An empty token covers an empty string, "1,,2" and a trailing comma. The count test comes
        // before the write below, so a surplus number never lands past the end of out.
        if (token.empty() || count == want) return false;
        char* end = nullptr;
        double v = std::strtod(token.c_str(), &end);
        // strtod also accepts "inf" and "nan" and stops quietly at trailing text such as "12px",
        // hence the separate tests. Within 1e7 the cast to float keeps whole numbers exact, since
        // float holds them all up to 16777216.
        if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
        out[count++] = float(v);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    // Too few numbers fail here; out may then be partly filled, which is why callers pass a local
    // array.
    return count == want;
}

// The pointer refers into the map, so it is valid only while the map lives unchanged.
const Value* find(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

// Holds references only, so it must not outlive the map entry and the error string it was built
// from.
struct FrameReader {
    const std::string& name;
    const ValueMap& dict;
    std::string& error;

    // Returns false so that a reader can report and leave in one expression, as in "parsed ||
    // fail(...)".
    bool fail(const std::string& what) {
        error = "frame \"" + name + "\": " + what;
        return false;
    }
    // An absent optional key counts as success and leaves out untouched; a value of the wrong type
    // fails either way.
    bool str(const char* key, std::string& out, bool required = true) {
        const Value* v = find(dict, key);
        if (!v) {
            if (required) return fail(std::string("no ") + key);
            return true;
        }
        if (v->getType() != Value::Type::STRING) return fail(std::string(key) + " is not a <string>");
        out = v->asString();
        return true;
    }
    bool rect(const char* key, Rect& out) {
        std::string s;
        if (!str(key, s)) return false;
        return SpriteSheetParser::parseRect(s, out) || fail(std::string("bad ") + key + " \"" + s + "\"");
    }
    bool vec2(const char* key, Vec2& out) {
        std::string s;
        if (!str(key, s)) return false;
        return SpriteSheetParser::parseVec2(s, out) || fail(std::string("bad ") + key + " \"" + s + "\"");
    }
    bool size(const char* key, Size& out) {
        std::string s;
        if (!str(key, s)) return false;
        // parseSize accepts negative numbers, so the sign is tested here.
        if (!SpriteSheetParser::parseSize(s, out) || out.width < 0 || out.height < 0)
            return fail(std::string("bad ") + key + " \"" + s + "\"");
        return true;
    }
    bool number(const char* key, float& out) {
        const Value* v = find(dict, key);
        if (!v) return fail(std::string("no ") + key);
        double d = v->asDouble();
        if (!std::isfinite(d) || std::fabs(d) > 1e7) return fail(std::string("bad ") + key);
        out = float(d);
        return true;
    }
    bool flag(const char* key) {
        const Value* v = find(dict, key);
        return v && v->asBool();
    }

    // The format must be 0 to 3, which parse ensures before calling; the switch has no default.
    bool read(int format, SpriteSheetFrame& f) {
        f.name = name;
        switch (format) {
        case 0: {
            float x, y, w, h, ox, oy, W, H;
            if (!number("x", x) || !number("y", y) || !number("width", w) || !number("height", h) ||
                !number("offsetX", ox) || !number("offsetY", oy) || !number("originalWidth", W) ||
                !number("originalHeight", H))
                return false;
            f.rect = Rect(x, y, w, h);
            f.offset = Vec2(ox, oy);
            // The sign of the original size is dropped: -64 by 32 is stored as 64 by 32.
            f.originalSize = Size(std::fabs(W), std::fabs(H));
            break;
        }
        case 1:
        case 2:
            if (!rect("frame", f.rect) || !vec2("offset", f.offset) || !size("sourceSize", f.originalSize))
                return false;
            // Formats 1 and 2 share their keys except this one; in format 1 a "rotated" entry is
            // ignored.
            f.rotated = format == 2 && flag("rotated");
            break;
        case 3: {
            Size spriteSize;
            if (!rect("textureRect", f.rect) || !size("spriteSize", spriteSize) || !vec2("spriteOffset", f.offset) ||
                !size("spriteSourceSize", f.originalSize))
                return false;
            // Only the origin of textureRect is kept. With "{{10,20},{30,40}}" and a spriteSize of
            // "{32,40}" the rect becomes 32 by 40 at 10,20.
            f.rect.size = spriteSize;
            f.rotated = flag("textureRotated");
            if (const Value* a = find(dict, "aliases")) {
                for (const Value& alias : a->asValueVector()) {
                    if (alias.getType() != Value::Type::STRING || alias.asString().empty())
                        return fail("an alias is not a non-empty <string>");
                    f.aliases.push_back(alias.asString());
                }
            }
            break;
        }
        }
        // Needed for all formats, because neither rect nor number rejects negative values. Offsets
        // are left out, as they may be negative.
        if (f.rect.size.width < 0 || f.rect.size.height < 0 || f.rect.origin.x < 0 || f.rect.origin.y < 0)
            return fail("negative rect");
        return true;
    }
};

}  // namespace

bool SpriteSheetParser::parseVec2(const std::string& s, Vec2& out) {
    float n[2];
    if (!numbers(s, n, 2)) return false;
    out = Vec2(n[0], n[1]);
    return true;
}

bool SpriteSheetParser::parseSize(const std::string& s, Size& out) {
    float n[2];
    if (!numbers(s, n, 2)) return false;
    out = Size(n[0], n[1]);
    return true;
}

bool SpriteSheetParser::parseRect(const std::string& s, Rect& out) {
    float n[4];
    if (!numbers(s, n, 4)) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool SpriteSheetParser::parse(const ValueMap& plist, SpriteSheetData& out, std::string& error) {
    // Clears what an earlier call left in out, so frames from two sheets never mix.
    out = SpriteSheetData();
    error.clear();
    const Value* frames = find(plist, "frames");
    if (!frames || frames->getType() != Value::Type::MAP) {
        error = "no <dict> of frames";
        return false;
    }
    // Metadata is optional: without it, or without its "format" key, the format stays 0.
    if (const Value* meta = find(plist, "metadata")) {
        if (meta->getType() != Value::Type::MAP) {
            error = "metadata is not a <dict>";
            return false;
        }
        const ValueMap& m = meta->asValueMap();
        if (const Value* f = find(m, "format")) {
            if (f->getType() != Value::Type::INTEGER || f->asInt() < 0 || f->asInt() > 3) {
                error = "unsupported format " + f->asString() + " (0 to 3 are known)";
                return false;
            }
            out.format = f->asInt();
        }
        if (const Value* t = find(m, "textureFileName")) out.textureFileName = t->asString();
        // The result is ignored on purpose of leniency: text that does not parse leaves
        // textureSize at zero and the sheet still loads.
        if (const Value* s = find(m, "size")) parseSize(s->asString(), out.textureSize);
    }
    for (const auto& [name, value] : frames->asValueMap()) {
        if (value.getType() != Value::Type::MAP) {
            error = "frame \"" + name + "\" is not a <dict>";
            return false;
        }
        SpriteSheetFrame f;
        FrameReader r{name, value.asValueMap(), error};
        if (!r.read(out.format, f)) return false;
        out.frames.push_back(std::move(f));
    }
    // The order is by character, not by number: "run10" comes before "run2".
    std::sort(out.frames.begin(), out.frames.end(),
              [](const SpriteSheetFrame& a, const SpriteSheetFrame& b) { return a.name < b.name; });
    return true;
}

bool SpriteSheetParser::parseData(const char* data, size_t len, SpriteSheetData& out, std::string& error) {
    Value root;
    if (!PlistReader::parse(data, len, root, error)) {
        // parse, which resets out, is not reached on this path or the next, so both do it
        // themselves.
        out = SpriteSheetData();
        return false;
    }
    if (root.getType() != Value::Type::MAP) {
        out = SpriteSheetData();
        error = "the root is not a <dict>";
        return false;
    }
    return parse(root.asValueMap(), out, error);
}

}  // namespace engine
