#include "engine/tilemap/TMXMapInfo.h"

#include "engine/base/Base64.h"
#include "engine/resource/FileUtils.h"

#include <libdeflate.h>
#include <zstd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pugixml.hpp>


namespace engine {

namespace {

// Reads a file named by the game (through the search paths) or by a plain path; false + why.
bool readFile(const std::string& name, std::string& text, std::string& fullPath, std::string& why) {
    fullPath = FileUtils::getInstance()->fullPathForFilename(name);
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFile(fullPath, bytes, &why)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// --- small decoders ---------------------------------------------------------------------------

// Inflates a zlib or gzip stream into exactly outSize bytes (checksum verified). libdeflate's
// one-shot decompressor is about twice as fast as zlib's streaming inflate, which is most of a
// compressed map's load time.
const char* inflateExact(const std::vector<uint8_t>& in, bool gzip, uint8_t* out, size_t outSize) {
    struct Free {
        void operator()(libdeflate_decompressor* p) const { libdeflate_free_decompressor(p); }
    };
    thread_local std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
    libdeflate_decompressor* d = decompressor.get();
    if (!d) return "cannot start inflating";
    size_t produced = 0;
    libdeflate_result r = gzip ? libdeflate_gzip_decompress(d, in.data(), in.size(), out, outSize, &produced)
                               : libdeflate_zlib_decompress(d, in.data(), in.size(), out, outSize, &produced);
    switch (r) {
        case LIBDEFLATE_SUCCESS:
            return produced == outSize ? nullptr : "inflated data is shorter than width x height x 4";
        case LIBDEFLATE_SHORT_OUTPUT: return "inflated data is shorter than width x height x 4";
        case LIBDEFLATE_INSUFFICIENT_SPACE: return "inflated data is longer than width x height x 4";
        default: return "compressed data is corrupt or truncated";
    }
}

// Reused between loads: a level load must not fault in fresh pages for every buffer.
thread_local std::string tScratchText;
thread_local std::vector<uint8_t> tScratchBytes;

// --- attribute helpers ------------------------------------------------------------------------

bool parseInt(const char* s, int& v) {
    while (*s == ' ') ++s;
    auto r = std::from_chars(s, s + std::strlen(s), v);
    return r.ec == std::errc();
}

int intAttr(const pugi::xml_node& n, const char* name, int def, bool* bad = nullptr) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    int v;
    if (!parseInt(a.value(), v)) {
        if (bad) *bad = true;
        return def;
    }
    return v;
}

float floatAttr(const pugi::xml_node& n, const char* name, float def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    const char* s = a.value();
    float v;
    auto r = std::from_chars(s, s + std::strlen(s), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return def;
    return v;
}

std::string dirOf(const std::string& path) {
    size_t s = path.find_last_of('/');
    return s == std::string::npos ? std::string() : path.substr(0, s + 1);
}

// Typed values as the editor writes them; anything unknown stays text.
Value propertyValue(const pugi::xml_node& p, std::string_view type, const char* value, int depth);

// Calls fn(name, value) for each <property> of owner's <properties>, reading each element's
// attributes in one pass (maps carry thousands of properties).
template <class Fn>
void forEachProperty(const pugi::xml_node& properties, int depth, Fn&& fn) {
    for (pugi::xml_node p = properties.first_child(); p; p = p.next_sibling()) {
        if (std::strcmp(p.name(), "property") != 0) continue;
        const char* name = "";
        const char* type = "";
        const char* value = nullptr;
        for (pugi::xml_attribute a = p.first_attribute(); a; a = a.next_attribute()) {
            const char* an = a.name();
            if (an[0] == 'n' && !std::strcmp(an, "name")) name = a.value();
            else if (an[0] == 't' && !std::strcmp(an, "type")) type = a.value();
            else if (an[0] == 'v' && !std::strcmp(an, "value")) value = a.value();
        }
        if (!*name) continue;
        if (!value) value = p.text().get();  // multi-line strings are element text
        fn(name, propertyValue(p, type, value, depth));
    }
}

void readProperties(const pugi::xml_node& owner, ValueMap& out, int depth = 0) {
    forEachProperty(owner.child("properties"), depth,
                    [&](const char* name, Value&& v) { out.insert_or_assign(name, std::move(v)); });
}

Value propertyValue(const pugi::xml_node& p, std::string_view type, const char* text, int depth) {
    if (type.empty() || type == "string" || type == "color" || type == "file") return Value(text);
    if (type == "int" || type == "object") {
        int v = 0;
        parseInt(text, v);
        return Value(v);
    }
    if (type == "float") {
        float v = 0;
        auto r = std::from_chars(text, text + std::strlen(text), v);
        if (r.ec != std::errc() || !std::isfinite(v)) v = 0;
        return Value(v);
    }
    if (type == "bool") return Value(std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0);
    if (type == "class") {
        ValueMap members;
        if (depth < 8) readProperties(p, members, depth + 1);
        return Value(std::move(members));
    }
    return Value(text);
}

// Depth of the element tree, walked without recursion.
int xmlDepth(const pugi::xml_node& root, int limit) {
    int depth = 0, deepest = 0;
    pugi::xml_node n = root;
    while (n) {
        if (n.first_child()) {
            n = n.first_child();
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
            continue;
        }
        while (n && !n.next_sibling() && n != root) {
            n = n.parent();
            --depth;
        }
        if (!n || n == root) break;
        n = n.next_sibling();
    }
    return deepest;
}

}  // namespace

// --- TMXMapInfo -------------------------------------------------------------------------------

bool TMXMapInfo::fail(const std::string& what) {
    if (error_.empty()) error_ = fileName_ + ": " + what;
    return false;
}

const ValueMap* TMXMapInfo::getTileProperties(uint32_t gid) const {
    auto it = tileProperties_.find(gid & kTileGIDMask);
    return it == tileProperties_.end() ? nullptr : &it->second;
}

const TMXTilesetInfo* TMXMapInfo::getTilesetForGID(uint32_t gid) const {
    gid &= kTileGIDMask;
    if (gid == 0) return nullptr;
    // Tilesets come in ascending firstgid order: the last one that starts at or below gid.
    for (size_t i = tilesets_.size(); i-- > 0;)
        if (tilesets_[i].firstGid <= gid) return &tilesets_[i];
    return nullptr;
}

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    std::string path;
    fileName_ = tmxFile;
    error_.clear();
    std::string why;
    if (!readFile(tmxFile, tScratchText, path, why)) return fail("cannot read the file: " + why);
    return parse(tScratchText, dirOf(path), tmxFile);
}

bool TMXMapInfo::initWithXML(std::string_view xml, const std::string& baseDir, const std::string& nameForErrors) {
    tScratchText.assign(xml.data(), xml.size());
    return parse(tScratchText, baseDir, nameForErrors);
}

bool TMXMapInfo::parse(std::string& xml, const std::string& baseDir, const std::string& nameForErrors) {
    fileName_ = nameForErrors;
    baseDir_ = baseDir;
    error_.clear();
    width_ = height_ = 0;
    tilesets_.clear();
    layers_.clear();
    objectGroups_.clear();
    properties_.clear();
    tileProperties_.clear();

    // Parsed in place (the text is ours to change). Only entity escapes matter in map files;
    // line-end and attribute-whitespace normalisation would just cost time.
    pugi::xml_document doc;
    pugi::xml_parse_result r =
        doc.load_buffer_inplace(xml.data(), xml.size(), pugi::parse_minimal | pugi::parse_escapes, pugi::encoding_utf8);
    if (!r) {
        // Report the line of the fault: count newlines up to the offset.
        size_t off = std::min(static_cast<size_t>(std::max<ptrdiff_t>(r.offset, 0)), xml.size());
        size_t line = 1 + static_cast<size_t>(std::count(xml.begin(), xml.begin() + static_cast<ptrdiff_t>(off), '\n'));
        return fail("line " + std::to_string(line) + ": " + r.description());
    }
    if (xmlDepth(doc, kMaxXmlDepth) > kMaxXmlDepth) return fail("elements nested too deeply");
    pugi::xml_node map = doc.child("map");
    if (!map) return fail("no <map> element");
    if (!readMap(map)) {
        tilesets_.clear();
        layers_.clear();
        objectGroups_.clear();
        return false;
    }
    return true;
}

bool TMXMapInfo::readMap(const pugi::xml_node& map) {
    std::string_view orientation = map.attribute("orientation").value();
    if (!orientation.empty() && orientation != "orthogonal")
        return fail("<map>: orientation \"" + std::string(orientation) + "\" is not supported (only orthogonal)");
    if (intAttr(map, "infinite", 0) != 0) return fail("<map>: infinite maps are not supported");
    bool bad = false;
    width_ = intAttr(map, "width", 0, &bad);
    height_ = intAttr(map, "height", 0, &bad);
    int tw = intAttr(map, "tilewidth", 0, &bad), th = intAttr(map, "tileheight", 0, &bad);
    if (bad || width_ <= 0 || height_ <= 0 || width_ > kMaxMapSide || height_ > kMaxMapSide ||
        static_cast<int64_t>(width_) * height_ > kMaxTiles)
        return fail("<map>: bad width/height");
    if (tw <= 0 || th <= 0 || tw > 4096 || th > 4096) return fail("<map>: bad tilewidth/tileheight");
    tileSize_ = Size(static_cast<float>(tw), static_cast<float>(th));
    readProperties(map, properties_);

    for (pugi::xml_node n : map.children()) {
        std::string_view tag = n.name();
        if (tag == "tileset") {
            bool badGid = false;
            int first = intAttr(n, "firstgid", 1, &badGid);
            if (badGid || first <= 0 || static_cast<uint32_t>(first) > kTileGIDMask) return fail("<tileset>: bad firstgid");
            if (!tilesets_.empty() && static_cast<uint32_t>(first) <= tilesets_.back().firstGid)
                return fail("<tileset>: firstgid values must ascend");
            const char* source = n.attribute("source").value();
            if (*source) {
                std::string text, full, why;
                std::string tsxPath = FileUtils::getInstance()->resolveReference(baseDir_, source, why);
                if (tsxPath.empty()) return fail("tileset \"" + std::string(source) + "\" " + why);
                if (!readFile(tsxPath, text, full, why))
                    return fail("cannot read tileset \"" + std::string(source) + "\": " + why);
                pugi::xml_document tsx;
                pugi::xml_parse_result r = tsx.load_buffer(text.data(), text.size());
                if (!r) return fail("tileset \"" + std::string(source) + "\": " + r.description());
                if (xmlDepth(tsx, kMaxXmlDepth) > kMaxXmlDepth) return fail("tileset \"" + std::string(source) + "\": nested too deeply");
                pugi::xml_node root = tsx.child("tileset");
                if (!root) return fail("tileset \"" + std::string(source) + "\": no <tileset> element");
                if (!readTileset(root, dirOf(full), static_cast<uint32_t>(first))) return false;
            } else if (!readTileset(n, baseDir_, static_cast<uint32_t>(first))) {
                return false;
            }
        } else if (tag == "layer" || tag == "objectgroup" || tag == "group") {
            if (!readGroup(n, Vec2(), 1, true, 0)) return false;
        }
        // <properties> was read above; <imagelayer>, <editorsettings> and the rest are not drawn.
    }
    return true;
}

bool TMXMapInfo::readTileset(const pugi::xml_node& ts, const std::string& baseDir, uint32_t firstGid) {
    TMXTilesetInfo info;
    info.name = ts.attribute("name").value();
    std::string where = "<tileset name=\"" + info.name + "\">";
    info.firstGid = firstGid;
    bool bad = false;
    int tw = intAttr(ts, "tilewidth", 0, &bad), th = intAttr(ts, "tileheight", 0, &bad);
    info.spacing = intAttr(ts, "spacing", 0, &bad);
    info.margin = intAttr(ts, "margin", 0, &bad);
    info.tileCount = intAttr(ts, "tilecount", 0, &bad);
    info.columns = intAttr(ts, "columns", 0, &bad);
    if (bad || tw <= 0 || th <= 0 || tw > 4096 || th > 4096 || info.spacing < 0 || info.margin < 0 ||
        info.spacing > 4096 || info.margin > 4096 || info.tileCount < 0 || info.columns < 0 ||
        info.tileCount > (1 << 24) || info.columns > 65536)
        return fail(where + ": bad tile size, spacing, margin, tilecount or columns");
    info.tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
    if (pugi::xml_node off = ts.child("tileoffset"))
        info.tileOffset = Vec2(floatAttr(off, "x", 0), floatAttr(off, "y", 0));
    if (pugi::xml_node img = ts.child("image")) {
        const char* source = img.attribute("source").value();
        if (*source) {
            std::string why;
            info.imageSource = FileUtils::getInstance()->resolveReference(baseDir, source, why);
            if (info.imageSource.empty()) return fail(where + ": image \"" + std::string(source) + "\" " + why);
        }
        int iw = intAttr(img, "width", 0, &bad), ih = intAttr(img, "height", 0, &bad);
        if (bad || iw < 0 || ih < 0 || iw > 65536 || ih > 65536) return fail(where + ": bad image size");
        info.imageSize = Size(static_cast<float>(iw), static_cast<float>(ih));
        if (info.columns == 0 && iw > 0)
            info.columns = std::max(1, (iw - 2 * info.margin + info.spacing) / (tw + info.spacing));
    }
    for (pugi::xml_node t : ts.children("tile")) {
        int id = intAttr(t, "id", -1, &bad);
        if (bad || id < 0 || static_cast<uint64_t>(id) + firstGid > kTileGIDMask) return fail(where + ": <tile> with a bad id");
        ValueMap props;
        readProperties(t, props);
        const char* type = t.attribute("type").value();
        if (!*type) type = t.attribute("class").value();
        if (*type) props.try_emplace("type", type);
        if (!props.empty()) tileProperties_[firstGid + static_cast<uint32_t>(id)] = std::move(props);
    }
    tilesets_.push_back(std::move(info));
    return true;
}

bool TMXMapInfo::readGroup(const pugi::xml_node& n, Vec2 offset, float opacity, bool visible, int depth) {
    std::string_view tag = n.name();
    if (tag == "layer") return readLayer(n, offset, opacity, visible);
    if (tag == "objectgroup") return readObjectGroup(n, offset);
    if (tag != "group") return true;
    if (depth >= 8) return fail("<group> nested too deeply");
    // A group's offset, opacity and visibility apply to everything inside it.
    offset += Vec2(floatAttr(n, "offsetx", 0), floatAttr(n, "offsety", 0));
    opacity *= std::clamp(floatAttr(n, "opacity", 1), 0.0f, 1.0f);
    visible = visible && intAttr(n, "visible", 1) != 0;
    for (pugi::xml_node c : n.children())
        if (!readGroup(c, offset, opacity, visible, depth + 1)) return false;
    return true;
}

bool TMXMapInfo::readLayer(const pugi::xml_node& n, const Vec2& groupOffset, float groupOpacity, bool groupVisible) {
    TMXLayerInfo layer;
    layer.name = n.attribute("name").value();
    std::string where = "<layer name=\"" + layer.name + "\">";
    bool bad = false;
    layer.width = intAttr(n, "width", width_, &bad);
    layer.height = intAttr(n, "height", height_, &bad);
    if (bad || layer.width <= 0 || layer.height <= 0 || layer.width > kMaxMapSide || layer.height > kMaxMapSide ||
        static_cast<int64_t>(layer.width) * layer.height > kMaxTiles)
        return fail(where + ": bad width/height");
    layer.visible = groupVisible && intAttr(n, "visible", 1) != 0;
    float opacity = std::clamp(floatAttr(n, "opacity", 1), 0.0f, 1.0f) * groupOpacity;
    layer.opacity = static_cast<uint8_t>(opacity * 255 + 0.5f);
    Vec2 off = groupOffset + Vec2(floatAttr(n, "offsetx", 0), floatAttr(n, "offsety", 0));
    layer.offset = Vec2(off.x, -off.y);  // written y down
    readProperties(n, layer.properties);
    pugi::xml_node data = n.child("data");
    if (!data) return fail(where + ": no <data>");
    if (!readData(data, layer, where)) return false;
    layers_.push_back(std::move(layer));
    return true;
}

bool TMXMapInfo::readData(const pugi::xml_node& data, TMXLayerInfo& layer, const std::string& where) {
    const size_t count = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
    std::string_view encoding = data.attribute("encoding").value();
    std::string_view compression = data.attribute("compression").value();
    if (data.child("chunk")) return fail(where + ": chunked (infinite) data is not supported");
    layer.tiles.resize(count);
    uint32_t* tiles = layer.tiles.data();

    if (encoding.empty()) {
        // One <tile gid=".."/> per cell (missing gid = empty).
        size_t i = 0;
        for (pugi::xml_node t : data.children("tile")) {
            if (i == count) return fail(where + ": more <tile> elements than width x height");
            tiles[i++] = t.attribute("gid").as_uint(0);
        }
        if (i != count) return fail(where + ": " + std::to_string(i) + " <tile> elements, expected " + std::to_string(count));
        return true;
    }
    const char* text = data.text().get();
    const size_t len = std::strlen(text);
    if (encoding == "csv") {
        // The text is NUL-terminated, which stops every scan below without length checks.
        const char* p = text;
        size_t i = 0;
        auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
        while (true) {
            while (space(*p)) ++p;
            if (!*p) break;
            if (i == count) return fail(where + ": more csv values than width x height");
            unsigned d = static_cast<unsigned>(*p - '0');
            if (d > 9) return fail(where + ": bad csv value at position " + std::to_string(i));
            uint64_t v = d;
            ++p;
            while ((d = static_cast<unsigned>(*p - '0')) <= 9) {
                v = v * 10 + d;
                if (v > 0xFFFFFFFFull) return fail(where + ": bad csv value at position " + std::to_string(i));
                ++p;
            }
            tiles[i++] = static_cast<uint32_t>(v);
            while (space(*p)) ++p;
            if (*p == ',') ++p;
            else if (*p) return fail(where + ": bad csv separator at position " + std::to_string(i));
        }
        if (i != count) return fail(where + ": " + std::to_string(i) + " csv values, expected " + std::to_string(count));
        return true;
    }
    if (encoding != "base64") return fail(where + ": unknown encoding \"" + std::string(encoding) + "\"");
    std::vector<uint8_t>& raw = tScratchBytes;
    if (!Base64::decode(text, len, raw)) return fail(where + ": bad base64");
    // GIDs are little-endian uint32 numbers; on a little-endian machine the tile array is the
    // byte stream itself, so compressed data is inflated straight into it.
    static_assert(std::endian::native == std::endian::little, "tile data is read as little-endian");
    uint8_t* out = reinterpret_cast<uint8_t*>(tiles);
    const size_t bytes = count * 4;
    if (compression.empty()) {
        if (raw.size() != bytes)
            return fail(where + ": data holds " + std::to_string(raw.size()) + " bytes, expected width x height x 4 = " +
                        std::to_string(bytes));
        std::memcpy(out, raw.data(), bytes);
    } else if (compression == "zlib" || compression == "gzip") {
        if (const char* err = inflateExact(raw, compression == "gzip", out, bytes))
            return fail(where + ": " + std::string(compression) + ": " + err);
    } else if (compression == "zstd") {
        size_t n = ZSTD_decompress(out, bytes, raw.data(), raw.size());
        if (ZSTD_isError(n)) return fail(where + ": zstd: " + ZSTD_getErrorName(n));
        if (n != bytes) return fail(where + ": zstd: decompressed data is shorter than width x height x 4");
    } else {
        return fail(where + ": unknown compression \"" + std::string(compression) + "\"");
    }
    return true;
}

bool TMXMapInfo::readObjectGroup(const pugi::xml_node& n, const Vec2& groupOffset) {
    TMXObjectGroup group;
    group.setGroupName(n.attribute("name").value());
    Vec2 off = groupOffset + Vec2(floatAttr(n, "offsetx", 0), floatAttr(n, "offsety", 0));
    group.setPositionOffset(Vec2(off.x, -off.y));
    readProperties(n, group.getProperties());
    const float mapHeight = static_cast<float>(height_) * tileSize_.height;
    ValueVector& objects = group.getObjects();
    for (pugi::xml_node o : n.children("object")) {
        ValueMap m;
        m.reserve(16);
        // One pass over the attributes and children: a map has hundreds of objects.
        float x = 0, y = 0, w = 0, h = 0;
        const char* name = "";
        const char* type = "";
        const char* cls = "";
        pugi::xml_attribute gid, rotation, visible, id;
        for (pugi::xml_attribute a : o.attributes()) {
            const char* an = a.name();
            auto number = [&](float def) {
                float v;
                const char* t = a.value();
                auto r = std::from_chars(t, t + std::strlen(t), v);
                return r.ec == std::errc() && std::isfinite(v) ? v : def;
            };
            switch (an[0]) {
                case 'x': if (!an[1]) x = number(0); break;
                case 'y': if (!an[1]) y = number(0); break;
                case 'w': if (!std::strcmp(an, "width")) w = number(0); break;
                case 'h': if (!std::strcmp(an, "height")) h = number(0); break;
                case 'n': if (!std::strcmp(an, "name")) name = a.value(); break;
                case 't': if (!std::strcmp(an, "type")) type = a.value(); break;
                case 'c': if (!std::strcmp(an, "class")) cls = a.value(); break;
                case 'g': if (!std::strcmp(an, "gid")) gid = a; break;
                case 'r': if (!std::strcmp(an, "rotation")) rotation = a; break;
                case 'v': if (!std::strcmp(an, "visible")) visible = a; break;
                case 'i': if (!std::strcmp(an, "id")) id = a; break;
                default: break;
            }
        }
        x += off.x;
        y += off.y;
        // Map space is y up from the bottom-left corner. A rectangle's (x, y) is its top-left
        // corner; a tile object's is its bottom-left (the image extends upwards).
        float bottom = gid ? mapHeight - y : mapHeight - y - h;
        m.emplace("x", Value(x));
        m.emplace("y", Value(bottom));
        m.emplace("width", Value(w));
        m.emplace("height", Value(h));
        m.emplace("name", Value(name));
        m.emplace("type", Value(*type ? type : cls));
        m.emplace("id", Value(id ? id.as_int(0) : 0));
        if (gid) m.emplace("gid", Value(static_cast<int>(gid.as_uint(0))));
        if (rotation) m.emplace("rotation", Value(rotation.as_float(0)));
        if (visible) m.emplace("visible", Value(visible.as_int(1) != 0));
        pugi::xml_node properties;
        for (pugi::xml_node c : o.children()) {
            std::string_view tag = c.name();
            if (tag == "properties") {
                properties = c;
            } else if (tag == "ellipse" || tag == "point") {
                m.emplace(std::string(tag), Value(true));
            } else if (tag == "polygon" || tag == "polyline") {
                ValueVector pts;
                const char* p = c.attribute("points").value();
                const char* end = p + std::strlen(p);
                while (p < end) {
                    while (p < end && *p == ' ') ++p;
                    if (p >= end) break;
                    float px = 0, py = 0;
                    auto r1 = std::from_chars(p, end, px);
                    if (r1.ec != std::errc() || r1.ptr >= end || *r1.ptr != ',') return fail("<object>: bad points list");
                    auto r2 = std::from_chars(r1.ptr + 1, end, py);
                    if (r2.ec != std::errc()) return fail("<object>: bad points list");
                    p = r2.ptr;
                    ValueMap pt;
                    pt.emplace("x", Value(px));
                    pt.emplace("y", Value(-py));  // relative to (x, y), y up
                    pts.emplace_back(std::move(pt));
                    if (pts.size() > 65536) return fail("<object>: too many points");
                }
                m.emplace(tag == "polygon" ? "points" : "polylinePoints", Value(std::move(pts)));
            }
        }
        // Custom properties; the rectangle and identity keys above win over same-named ones.
        forEachProperty(properties, 0, [&](const char* pname, Value&& v) { m.try_emplace(pname, std::move(v)); });
        objects.emplace_back(std::move(m));
    }
    objectGroups_.push_back(std::move(group));
    return true;
}

}  // namespace engine
