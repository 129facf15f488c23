/*
 * Loads tile maps, and single tilesets or templates, into plain lists that the rest of the engine
 * reads. JSON input is first turned into the XML it stands for, so one set of XML readers serves
 * both. A map load runs from parse() to readMap(), which walks the children in document order and
 * hands them to readTileset() or readGroup(); objects may pull in templates, which may append
 * further tilesets. Problems that spoil the data go through fail() and stop the load, while
 * features that are merely not drawn go through warnOnce() and let it continue. Text, base64 and
 * tile buffers are thread-local and reused between loads.
 */
#include "engine/tilemap/TMXMapInfo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include <libdeflate.h>
#include <malloc.h>
#include <zstd.h>

#include "engine/base/Base64.h"
#include "engine/resource/FileUtils.h"
#include "engine/tilemap/TiledJson.h"

namespace engine {

namespace {

// Reads a file named by the game (through the search paths) or by a plain path; false + why.
// A file a map names (a template, a tile's or an image layer's picture) beside the file that names
// it, kept inside the resource tree like every other reference: "" when it reaches outside, which
// the caller then reports as a missing file.
std::string joinPath(const std::string& dir, const char* rel) {
    // pugixml gives "" for an absent attribute, so a picture with no source returns here with the
    // same empty result as a refused path.
    if (!rel || !*rel) return {};
    std::string why;
    return FileUtils::getInstance()->resolveReference(dir, rel, why);
}

// fullPath receives the place where the file was found. Callers pass it to dirOf(), so references
// inside the file are resolved from its real directory and not from the name that was asked for.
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
    // A libdeflate decompressor must not be used by two threads at once, so each thread allocates
    // one on first use and keeps it until the thread ends, when Free releases it.
    thread_local std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
    libdeflate_decompressor* d = decompressor.get();
    if (!d) return "cannot start inflating";
    size_t produced = 0;
    libdeflate_result r = gzip ? libdeflate_gzip_decompress(d, in.data(), in.size(), out, outSize, &produced)
                               : libdeflate_zlib_decompress(d, in.data(), in.size(), out, outSize, &produced);
    switch (r) {
    // Because `produced` is passed, libdeflate reports a stream that ends early as success with a
    // smaller count, so this comparison is what catches it. A 10 x 10 layer must give exactly 400
    // bytes.
    case LIBDEFLATE_SUCCESS: return produced == outSize ? nullptr : "inflated data is shorter than width x height x 4";
    case LIBDEFLATE_SHORT_OUTPUT: return "inflated data is shorter than width x height x 4";
    case LIBDEFLATE_INSUFFICIENT_SPACE: return "inflated data is longer than width x height x 4";
    default: return "compressed data is corrupt or truncated";
    }
}

// Reused between loads: a level load must not fault in fresh pages for every buffer.
thread_local std::string tScratchText;
// Both scratch buffers hold one load's data until the next load on the same thread. The map's XML
// tree points into tScratchText while it is being read, which is why tilesets and templates opened
// in the meantime are read into local strings instead.
thread_local std::vector<uint8_t> tScratchBytes;

// Tile arrays of maps let go, for the next load to fill without allocating (and clearing) a few
// hundred kilobytes again.
thread_local std::vector<std::vector<uint32_t>> tTilePool;

// Moves the tile arrays out and leaves the layers without tiles, so it suits layers that are about
// to be cleared or destroyed. Arrays under 4096 entries (16 KB, a 64 x 64 layer) are not worth
// keeping, and the pool stops at 16 arrays. The pool belongs to the thread that lets the map go.
void recycleTiles(std::vector<TMXLayerInfo>& layers) {
    for (auto& l : layers)
        if (l.tiles.capacity() >= 4096 && tTilePool.size() < 16) tTilePool.push_back(std::move(l.tiles));
}

// A map load allocates and frees a few hundred kilobytes (tile arrays, the XML tree). By default
// the C library hands freed memory at the top of the heap back to the system, and serves blocks
// of 128 KB and more from fresh mappings, so every load after the first paid again for faulting
// in and zeroing those pages - a third of a warm load. Keep up to 64 MB of freed heap instead.
const bool kHeapKept = [] {
    // These settings act on the whole process, not just on map loads, and take effect when this
    // constant is initialised.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // Blocks below 16 MB now come from the heap. An array of 2000 x 2000 tiles is 16,000,000
    // bytes, just under the limit of 16,777,216. Setting a threshold by hand also turns off
    // glibc's own adjustment of it.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    return true;
}();

// --- attribute helpers ------------------------------------------------------------------------

// a == lit, stopping at the first difference (never reads past a's end). Inlined to a few
// compares: names of attributes and elements are checked thousands of times per map.
template <size_t N>
inline bool is(const char* a, const char (&lit)[N]) {
    // N counts the literal's closing NUL, so the loop compares whole strings and not prefixes:
    // "widths" against "width" differs at index 5, where the literal has its NUL.
    for (size_t i = 0; i < N; ++i)
        if (a[i] != lit[i]) return false;
    return true;
}

// Skips leading spaces, then reads as far as the digits go, so "12px" gives 12. Empty text, a
// leading '+' and a number too large for int return false and leave v unchanged, which
// propertyValue() relies on for its default of 0.
bool parseInt(const char* s, int& v) {
    while (*s == ' ') ++s;
    auto r = std::from_chars(s, s + std::strlen(s), v);
    return r.ec == std::errc();
}

// A missing attribute yields def and is no error; one that is present but unreadable also yields
// def but sets *bad. The flag is not cleared here, so a caller can run several reads with one flag
// and test it once at the end.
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

// Unreadable text falls back to def without any report. from_chars ignores the locale, so the
// decimal point is '.' on any system, and it accepts "inf" and "nan", which the isfinite test
// turns into def.
float floatAttr(const pugi::xml_node& n, const char* name, float def) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return def;
    const char* s = a.value();
    float v;
    auto r = std::from_chars(s, s + std::strlen(s), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return def;
    return v;
}

// Keeps the closing slash: "maps/a.tmx" gives "maps/". A bare file name gives "".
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
        if (!is(p.name(), "property")) continue;
        const char* name = "";
        const char* type = "";
        // Null marks a missing value attribute. value="" stays an empty string and does not fall
        // back to the element text.
        const char* value = nullptr;
        for (pugi::xml_attribute a = p.first_attribute(); a; a = a.next_attribute()) {
            const char* an = a.name();
            if (an[0] == 'n' && is(an, "name")) name = a.value();
            else if (an[0] == 't' && is(an, "type")) type = a.value();
            else if (an[0] == 'v' && is(an, "value")) value = a.value();
        }
        if (!*name) continue;
        if (!value) value = p.text().get();  // multi-line strings are element text
        fn(name, propertyValue(p, type, value, depth));
    }
}

// With insert_or_assign the last of several properties of one name stays. An owner without
// <properties> gives a null node, over which the loop runs zero times.
void readProperties(const pugi::xml_node& owner, ValueMap& out, int depth = 0) {
    forEachProperty(owner.child("properties"), depth,
                    [&](const char* name, Value&& v) { out.insert_or_assign(name, std::move(v)); });
}

// Calls itself for list items and goes through readProperties() for classes. Depth rises by one at
// each nesting, and from depth 8 on a class or list comes back empty instead of failing the load,
// which bounds the recursion.
Value propertyValue(const pugi::xml_node& p, std::string_view type, const char* text, int depth) {
    if (type.empty() || type == "string" || type == "color" || type == "file") return Value(text);
    // An object reference is kept as the number written in the file. Text that is no number
    // becomes 0.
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
    // Text other than "true" or "1" counts as false.
    if (type == "bool") return Value(is(text, "true") || is(text, "1"));
    if (type == "class") {
        ValueMap members;
        // The members of a class sit in a <properties> element inside the property itself, so p
        // plays the owner here.
        if (depth < 8) readProperties(p, members, depth + 1);
        return Value(std::move(members));
    }
    if (type == "list") {
        // <item type=".." value=".."/> children, each typed like a property (classes included).
        ValueVector items;
        if (depth < 8)
            for (pugi::xml_node it : p.children("item")) {
                pugi::xml_attribute v = it.attribute("value");
                // An item without a type gives "" and is stored as text, just like a property
                // without one.
                items.push_back(
                    propertyValue(it, it.attribute("type").value(), v ? v.value() : it.text().get(), depth + 1));
            }
        return Value(std::move(items));
    }
    return Value(text);
}

// Paths compared between files (a template's tileset and the map's) in one spelling.
std::string normalPath(const std::string& p) {
    // Works on the text alone and does not look at the disk: "maps/../sets/a.tsx" becomes
    // "sets/a.tsx". Template cache keys and tileset sources both pass through here, otherwise two
    // spellings of one file would be loaded twice.
    return p.empty() ? p : std::filesystem::path(p).lexically_normal().string();
}

bool fileExists(const std::string& path) { return !path.empty() && FileUtils::getInstance()->isFileExist(path); }

// Depth of the element tree, walked without recursion.
int xmlDepth(const pugi::xml_node& root, int limit) {
    // For <map><layer><data>x</data></layer></map> under the document node the result is 4, since
    // the text node counts as a level too. The walk stops as soon as the limit is passed, so a
    // result above the limit only says "too deep" and is not the full depth.
    int depth = 0, deepest = 0;
    pugi::xml_node n = root;
    while (n) {
        if (n.first_child()) {
            n = n.first_child();
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
            continue;
        }
        // At a leaf, climb until a node has a next sibling, taking one off the depth per level.
        // Reaching root means that the whole tree was visited.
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

struct TMXMapInfo::Template {
    // `object` is a handle into this document, and so are the name and type strings readObject()
    // takes from it, so the document has to live as long as they are in use.
    pugi::xml_document doc;
    pugi::xml_node object;
    std::string dir;
    uint32_t firstGid = 0;    // of the template's own tileset (0: none)
    std::string tilesetPath;  // that tileset's file, normalised
    std::string refused;      // why its tileset's file was not opened (it lies outside the tree), or ""
};

// Keeps the first message, so the innermost cause survives while the callers above pass the
// failure on. It returns false so that a reader can leave with "return fail(...)".
bool TMXMapInfo::fail(const std::string& what) {
    if (error_.empty()) error_ = fileName_ + ": " + what;
    return false;
}

int TMXMapInfo::transColor(const pugi::xml_node& image, const std::string& where) {
    // Six hex digits, with or without '#'; anything else is named and ignored.
    std::string_view t = image.attribute("trans").value();
    if (!t.empty() && t[0] == '#') t.remove_prefix(1);
    if (t.empty()) return -1;
    unsigned v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v, 16);
    // from_chars stops quietly at the first character that is no hex digit, so "12345g" is caught
    // by the end-pointer test, and "fff" by the length test. "#ff00ff" gives 16711935. Six digits
    // cannot give a negative number, which leaves -1 free to mean no colour.
    if (t.size() != 6 || r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        warnOnce("bad trans", where + ": trans \"" + std::string(image.attribute("trans").value()) +
                                  "\" is no colour (RRGGBB); drawn without a transparent colour");
        return -1;
    }
    return static_cast<int>(v);
}

// Repeats are judged by `feature`, not by the text: a map with a hundred animated tiles gets one
// warning, naming the first of them. Use a new key for a new kind of problem, or its text may be
// swallowed by an earlier one.
void TMXMapInfo::warnOnce(const char* feature, const std::string& text) {
    for (const auto& f : warnedFeatures_)
        if (f == feature) return;
    warnedFeatures_.emplace_back(feature);
    warnings_.push_back(text);
}

TMXMapInfo::~TMXMapInfo() { recycleTiles(layers_); }

// The tile arrays go to the pool first, since clearing layers_ would free them. fileName_ is not
// cleared here; each entry point sets it after the reset, and fail() puts it in front of its
// message.
void TMXMapInfo::reset() {
    recycleTiles(layers_);
    error_.clear();
    width_ = height_ = 0;
    tilesets_.clear();
    layers_.clear();
    objectGroups_.clear();
    imageLayers_.clear();
    properties_.clear();
    tileProperties_.clear();
    warnings_.clear();
    warnedFeatures_.clear();
    templates_.clear();
    tileLayersRead_ = 0;
}

bool TMXMapInfo::initWithTSXFile(const std::string& tsxFile) {
    reset();
    fileName_ = tsxFile;
    std::string full = FileUtils::getInstance()->fullPathForFilename(tsxFile);
    // With a first GID of 1, tile id 0 of the file is GID 1 in lookups such as
    // getTileProperties(). If the search paths do not find the file, the name as given is tried,
    // so the reader's own reason ends up in the error.
    return readExternalTileset(full.empty() ? tsxFile : full, "", 1);
}

bool TMXMapInfo::initWithTemplateFile(const std::string& txFile) {
    reset();
    fileName_ = txFile;
    std::string full = FileUtils::getInstance()->fullPathForFilename(txFile);
    if (full.empty()) return fail("cannot read the file");
    baseDir_ = dirOf(full);
    // Loaded ahead of readObject() because that one merely warns about an unreadable template,
    // while here it has to fail the whole call.
    const Template* t = loadTemplate(normalPath(full));
    if (!t) return fail(error_.empty() ? "no <template> with an <object>" : error_);
    TMXObjectGroup group;
    group.setGroupName("template");
    ValueMap m;
    // The object read as if it were placed at (0, 0) with this template.
    pugi::xml_document doc;
    pugi::xml_node o = doc.append_child("object");
    o.append_attribute("template").set_value(full.c_str());
    // With a map height of 0 the y axis still points up, so a template rectangle 32 high at (0, 0)
    // gets y = -32.
    if (!readObject(o, Vec2(), 0, m)) return false;
    group.getObjects().emplace_back(std::move(m));
    objectGroups_.push_back(std::move(group));
    templates_.clear();
    return true;
}

// Returns a pointer owned by templates_, good until that cache is cleared, or null. Failures are
// cached as null as well, so a broken template named by hundreds of objects is read once.
const TMXMapInfo::Template* TMXMapInfo::loadTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    auto t = std::make_shared<Template>();
    std::string text, full, why;
    bool ok = readFile(path, text, full, why);
    if (ok && looksLikeJson(text)) {
        std::string xml;
        ok = tiledJsonToXml(text, TiledJsonKind::Template, xml, why);
        text.swap(xml);
    }
    // load_buffer copies the text, so the tree does not depend on the local string. Once `ok` is
    // false the later steps are skipped.
    ok = ok && t->doc.load_buffer(text.data(), text.size()) && xmlDepth(t->doc, kMaxXmlDepth) <= kMaxXmlDepth;
    pugi::xml_node root = ok ? t->doc.child("template") : pugi::xml_node();
    // Calls on a null pugixml node give null again, so the one test below covers an unreadable
    // file, bad XML, too deep nesting, and a missing <template> or <object>.
    t->object = root.child("object");
    if (!t->object) {
        templates_[path] = nullptr;
        return nullptr;
    }
    t->dir = dirOf(full);
    if (pugi::xml_node ts = root.child("tileset")) {
        t->firstGid = ts.attribute("firstgid").as_uint(0);
        const char* source = ts.attribute("source").value();
        // A refused tileset path does not fail the template: its size, shape and properties are
        // still usable. The reason is kept as text, and readObject() warns with it.
        std::string refused;
        t->tilesetPath = normalPath(FileUtils::getInstance()->resolveReference(t->dir, source, refused));
        if (t->tilesetPath.empty())
            t->refused = std::string("its tileset \"") + source + "\" " + refused + ", so it was not opened";
    }
    return (templates_[path] = std::move(t)).get();
}

// `first` comes from the caller because a tileset file does not know its place in a map's GID
// range. nameForErrors is the spelling used in the map; when it is empty, messages show the path.
bool TMXMapInfo::readExternalTileset(const std::string& tsxPath, const std::string& nameForErrors, uint32_t first) {
    const std::string source = nameForErrors.empty() ? tsxPath : nameForErrors;
    std::string text, full, why;
    if (!readFile(tsxPath, text, full, why)) return fail("cannot read tileset \"" + source + "\": " + why);
    if (looksLikeJson(text)) {
        std::string xml;
        if (!tiledJsonToXml(text, TiledJsonKind::Tileset, xml, why)) return fail("tileset \"" + source + "\": " + why);
        text.swap(xml);
    }
    pugi::xml_document tsx;
    pugi::xml_parse_result r = tsx.load_buffer(text.data(), text.size());
    if (!r) return fail("tileset \"" + source + "\": " + r.description());
    if (xmlDepth(tsx, kMaxXmlDepth) > kMaxXmlDepth) return fail("tileset \"" + source + "\": nested too deeply");
    pugi::xml_node root = tsx.child("tileset");
    if (!root) return fail("tileset \"" + source + "\": no <tileset> element");
    // Pictures named in a tileset file are relative to that file, not to the map, hence its own
    // directory.
    if (!readTileset(root, dirOf(full), first)) return false;
    // readTileset() has just appended the entry, so back() is this tileset. The source lets
    // readObject() recognise a tileset that both a template and the map use; a tileset written
    // inside the map has none and is not matched.
    tilesets_.back().source = normalPath(full);
    return true;
}

// Flag bits are masked off, so a flipped tile finds the same entry. Null means the tile has no
// properties. The pointer leads into tileProperties_, which the next load clears.
const ValueMap* TMXMapInfo::getTileProperties(uint32_t gid) const {
    auto it = tileProperties_.find(gid & kTileGIDMask);
    return it == tileProperties_.end() ? nullptr : &it->second;
}

// With tilesets starting at 1 and 101, GID 0x80000065 is masked to 101 and gives the second one,
// and GID 100 gives the first. The match looks at firstGid alone, so it depends on the ascending
// order that readMap() enforces.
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
    // Done before reading, so that a file that cannot be read does not leave the previous map in
    // place. parse() resets again because initWithXML() enters there directly.
    reset();
    fileName_ = tmxFile;
    error_.clear();
    std::string why;
    if (!readFile(tmxFile, tScratchText, path, why)) return fail("cannot read the file: " + why);
    if (looksLikeJson(tScratchText)) {
        // Tiled's JSON map: read as the XML it stands for.
        std::string xml;
        if (!tiledJsonToXml(tScratchText, TiledJsonKind::Map, xml, why)) return fail(why);
        tScratchText.swap(xml);
    }
    return parse(tScratchText, dirOf(path), tmxFile);
}

bool TMXMapInfo::initWithXML(std::string_view xml, const std::string& baseDir, const std::string& nameForErrors) {
    // The parser writes into its buffer, so the caller's text is copied and left untouched.
    tScratchText.assign(xml.data(), xml.size());
    return parse(tScratchText, baseDir, nameForErrors);
}

// The document's names and values point into xml, so nothing may change that string until the
// document is destroyed at the end of this function.
bool TMXMapInfo::parse(std::string& xml, const std::string& baseDir, const std::string& nameForErrors) {
    reset();
    fileName_ = nameForErrors;
    baseDir_ = baseDir;

    // Parsed in place (the text is ours to change). Only entity escapes matter in map files;
    // line-end and attribute-whitespace normalisation would just cost time.
    pugi::xml_document doc;
    // parse_minimal leaves comments, CDATA sections and whitespace-only text out of the tree, and
    // parse_escapes brings back entities such as &amp; in names. Tileset and template files are
    // parsed with pugixml's default options instead.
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
    bool ok = readMap(map);
    // The cache holds whole parsed documents that serve only while objects are being read, so it
    // goes whether or not the load succeeded.
    templates_.clear();
    if (!ok) {
        // A failed load must not show half a map, so the lists filled so far are dropped. The
        // error and the warnings stay for the caller to read.
        tilesets_.clear();
        layers_.clear();
        objectGroups_.clear();
        imageLayers_.clear();
        return false;
    }
    return true;
}

// The map's own attributes come first because the children need them: layers take their default
// size from width_ and height_, and object groups flip y using the tile height.
bool TMXMapInfo::readMap(const pugi::xml_node& map) {
    std::string_view orientation = map.attribute("orientation").value();
    if (!orientation.empty() && orientation != "orthogonal")
        return fail("<map>: orientation \"" + std::string(orientation) + "\" is not supported (only orthogonal)");
    if (intAttr(map, "infinite", 0) != 0) return fail("<map>: infinite maps are not supported");
    bool bad = false;
    width_ = intAttr(map, "width", 0, &bad);
    height_ = intAttr(map, "height", 0, &bad);
    int tw = intAttr(map, "tilewidth", 0, &bad), th = intAttr(map, "tileheight", 0, &bad);
    // The product is taken in 64 bits because two int sides can overflow an int: 65536 x 65536
    // needs 33 bits.
    if (bad || width_ <= 0 || height_ <= 0 || width_ > kMaxMapSide || height_ > kMaxMapSide ||
        static_cast<int64_t>(width_) * height_ > kMaxTiles)
        return fail("<map>: bad width/height");
    if (tw <= 0 || th <= 0 || tw > 4096 || th > 4096) return fail("<map>: bad tilewidth/tileheight");
    tileSize_ = Size(static_cast<float>(tw), static_cast<float>(th));
    readProperties(map, properties_);

    // Document order matters. It is the drawing order of the layers, and tileLayersRead_ counts
    // along with it to place image layers and object groups between tile layers.
    for (pugi::xml_node n : map.children()) {
        std::string_view tag = n.name();
        if (tag == "tileset") {
            bool badGid = false;
            int first = intAttr(n, "firstgid", 1, &badGid);
            if (badGid || first <= 0 || static_cast<uint32_t>(first) > kTileGIDMask)
                return fail("<tileset>: bad firstgid");
            // getTilesetForGID() searches from the back for the first start at or below a GID, so
            // an equal or smaller firstgid would make it pick the wrong set.
            if (!tilesets_.empty() && static_cast<uint32_t>(first) <= tilesets_.back().firstGid)
                return fail("<tileset>: firstgid values must ascend");
            const char* source = n.attribute("source").value();
            if (*source) {
                std::string why;
                const std::string tsxPath = FileUtils::getInstance()->resolveReference(baseDir_, source, why);
                if (tsxPath.empty()) return fail("tileset \"" + std::string(source) + "\" " + why);
                if (!readExternalTileset(tsxPath, source, static_cast<uint32_t>(first))) return false;
            } else if (!readTileset(n, baseDir_, static_cast<uint32_t>(first))) {
                return false;
            }
        } else if (tag == "layer" || tag == "objectgroup" || tag == "group" || tag == "imagelayer") {
            // At the top level nothing is inherited yet: no offset, full opacity, visible, depth
            // 0.
            if (!readGroup(n, Vec2(), 1, true, 0)) return false;
        }
        // <properties> was read above; <editorsettings> is the editor's own.
    }
    return true;
}

// Serves tilesets written inside the map as well as those from their own files; baseDir is the
// directory of whichever file holds the element. The info is appended at the very end, so a
// failure does not leave a half-read tileset in the list.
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
        info.transColor = transColor(img, where);
        // n columns need n tiles and n - 1 gaps between the margins, so one spacing is added
        // before dividing. Image width 160, margin 1, spacing 2 and tile width 16 give (160 - 2 +
        // 2) / 18 = 8. An image narrower than a tile still counts as one column.
        if (info.columns == 0 && iw > 0)
            info.columns = std::max(1, (iw - 2 * info.margin + info.spacing) / (tw + info.spacing));
        if (info.imageSource.empty())
            warnOnce("embedded image", where + ": embedded images are not supported; its tiles are not drawn");
        else if (!fileExists(info.imageSource))
            warnOnce("missing tileset image", where + ": image \"" + std::string(img.attribute("source").value()) +
                                                  "\" not found; its tiles are not drawn");
    }
    for (pugi::xml_node t : ts.children("tile")) {
        // The default of -1 makes a missing id fail the same test as a negative one. The sum is
        // taken in 64 bits and must stay clear of the flag bits.
        int id = intAttr(t, "id", -1, &bad);
        if (bad || id < 0 || static_cast<uint64_t>(id) + firstGid > kTileGIDMask)
            return fail(where + ": <tile> with a bad id");
        ValueMap props;
        readProperties(t, props);
        const char* type = t.attribute("type").value();
        if (!*type) type = t.attribute("class").value();
        // try_emplace lets a custom property called "type" win over the tile's own type or class.
        if (*type) props.try_emplace("type", type);
        // Keyed by GID, not by local id: tile 4 of a tileset starting at 101 is stored under 105.
        // Tiles with nothing to store get no entry.
        if (!props.empty()) tileProperties_[firstGid + static_cast<uint32_t>(id)] = std::move(props);
        if (pugi::xml_node img = t.child("image")) {
            // An image collection: every tile has its own picture (or a part of one, 1.9+).
            TMXTileImage ti;
            ti.id = static_cast<uint32_t>(id);
            ti.source = joinPath(baseDir, img.attribute("source").value());
            int iw = intAttr(img, "width", 0, &bad), ih = intAttr(img, "height", 0, &bad);
            if (bad || iw < 0 || ih < 0 || iw > 65536 || ih > 65536)
                return fail(where + ": tile " + std::to_string(id) + ": bad image size");
            ti.imageSize = Size(static_cast<float>(iw), static_cast<float>(ih));
            ti.transColor = transColor(img, where + ": tile " + std::to_string(id));
            // Without its own width and height a tile uses the whole picture; x, y, width and
            // height on the <tile> select a part of it.
            float rw = floatAttr(t, "width", static_cast<float>(iw)),
                  rh = floatAttr(t, "height", static_cast<float>(ih));
            ti.rect = Rect(floatAttr(t, "x", 0), floatAttr(t, "y", 0), rw, rh);
            if (ti.source.empty())
                warnOnce("embedded image",
                         where + ": tile " + std::to_string(id) + ": embedded images are not supported; not drawn");
            else if (!fileExists(ti.source))
                warnOnce("missing tile image", where + ": tile " + std::to_string(id) + ": image \"" +
                                                   std::string(img.attribute("source").value()) +
                                                   "\" not found; not drawn");
            // The entry is kept even when its picture is embedded or missing; those cases give a
            // warning and do not fail the load.
            info.tileImages.push_back(std::move(ti));
        }
        if (t.child("animation"))
            warnOnce("tile animation", where + ": tile " + std::to_string(id) +
                                           ": tile animations are not played (the first frame shows)");
    }
    // A file may list its tiles in any order; from here on the list ascends by id.
    std::sort(info.tileImages.begin(), info.tileImages.end(),
              [](const TMXTileImage& a, const TMXTileImage& b) { return a.id < b.id; });
    // Stays silent for a tileset that declares no tiles, where there would be nothing to draw.
    if (info.imageSource.empty() && info.tileImages.empty() && info.tileCount > 0)
        warnOnce("tileset without images", where + ": no image; its tiles are not drawn");
    tilesets_.push_back(std::move(info));
    return true;
}

// Chooses the reader by tag and calls itself for the children of a <group>. An unknown tag, such
// as a group's own <properties>, is skipped and counts as success.
bool TMXMapInfo::readGroup(const pugi::xml_node& n, Vec2 offset, float opacity, bool visible, int depth) {
    std::string_view tag = n.name();
    if (tag == "layer") return readLayer(n, offset, opacity, visible);
    if (tag == "objectgroup") return readObjectGroup(n, offset);
    if (tag == "imagelayer") return readImageLayer(n, offset, opacity, visible);
    if (tag != "group") return true;
    // Groups at depth 0 to 7 are read, so eight may be nested and a ninth fails. This bounds the
    // recursion.
    if (depth >= 8) return fail("<group> nested too deeply");
    // A group's offset, opacity and visibility apply to everything inside it.
    offset += Vec2(floatAttr(n, "offsetx", 0), floatAttr(n, "offsety", 0));
    opacity *= std::clamp(floatAttr(n, "opacity", 1), 0.0f, 1.0f);
    // Once a group is hidden, nothing inside it can turn itself visible again.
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
    // A layer without its own size takes the map's.
    layer.width = intAttr(n, "width", width_, &bad);
    layer.height = intAttr(n, "height", height_, &bad);
    if (bad || layer.width <= 0 || layer.height <= 0 || layer.width > kMaxMapSide || layer.height > kMaxMapSide ||
        static_cast<int64_t>(layer.width) * layer.height > kMaxTiles)
        return fail(where + ": bad width/height");
    layer.visible = groupVisible && intAttr(n, "visible", 1) != 0;
    float opacity = std::clamp(floatAttr(n, "opacity", 1), 0.0f, 1.0f) * groupOpacity;
    // Adding 0.5 rounds to the nearest step. A full layer inside two groups of opacity 0.5 has
    // 0.25, and 0.25 * 255 + 0.5 = 64.25 is stored as 64. The factors are clamped to 0..1, so the
    // result cannot pass 255.
    layer.opacity = static_cast<uint8_t>(opacity * 255 + 0.5f);
    Vec2 off = groupOffset + Vec2(floatAttr(n, "offsetx", 0), floatAttr(n, "offsety", 0));
    layer.offset = Vec2(off.x, -off.y);  // written y down
    readProperties(n, layer.properties);
    checkLayerExtras(n, where);
    pugi::xml_node data = n.child("data");
    if (!data) return fail(where + ": no <data>");
    if (!readData(data, layer, where)) return false;
    // Appended after the data was decoded, so layers_ holds complete layers and the counter below
    // stays in step with it.
    layers_.push_back(std::move(layer));
    ++tileLayersRead_;
    return true;
}

void TMXMapInfo::checkLayerExtras(const pugi::xml_node& n, const std::string& where) {
    // Shared by tile and image layers. These features affect the look alone, so they give warnings
    // and the layer is still loaded.
    if (*n.attribute("tintcolor").value()) warnOnce("layer tint", where + ": tint colours are not drawn");
    if (floatAttr(n, "parallaxx", 1) != 1 || floatAttr(n, "parallaxy", 1) != 1)
        warnOnce("layer parallax", where + ": parallax factors are not applied (the layer scrolls with the map)");
    std::string_view mode = n.attribute("mode").value();
    if (!mode.empty() && mode != "normal")
        warnOnce("layer blend mode", where + ": blend mode \"" + std::string(mode) + "\" is not drawn");
}

bool TMXMapInfo::readImageLayer(const pugi::xml_node& n, const Vec2& groupOffset, float groupOpacity,
                                bool groupVisible) {
    TMXImageLayerInfo layer;
    layer.name = n.attribute("name").value();
    std::string where = "<imagelayer name=\"" + layer.name + "\">";
    pugi::xml_node img = n.child("image");
    const char* source = img.attribute("source").value();
    // If there is no <image>, img is a null node: source is "", the sizes are 0, and the layer is
    // kept with a warning.
    layer.source = joinPath(baseDir_, source);
    bool bad = false;
    int iw = intAttr(img, "width", 0, &bad), ih = intAttr(img, "height", 0, &bad);
    if (bad || iw < 0 || ih < 0 || iw > 65536 || ih > 65536) return fail(where + ": bad image size");
    layer.imageSize = Size(static_cast<float>(iw), static_cast<float>(ih));
    // Older files placed image layers with x/y instead of offsetx/offsety.
    Vec2 own(floatAttr(n, "offsetx", floatAttr(n, "x", 0)), floatAttr(n, "offsety", floatAttr(n, "y", 0)));
    Vec2 off = groupOffset + own;
    layer.offset = Vec2(off.x, -off.y);
    layer.visible = groupVisible && intAttr(n, "visible", 1) != 0;
    layer.opacity =
        static_cast<uint8_t>(std::clamp(floatAttr(n, "opacity", 1), 0.0f, 1.0f) * groupOpacity * 255 + 0.5f);
    layer.repeatX = intAttr(n, "repeatx", 0) != 0;
    layer.repeatY = intAttr(n, "repeaty", 0) != 0;
    // The number of tile layers read so far fixes the place in the drawing order: after two tile
    // layers the picture is stored with 2 and belongs above both.
    layer.tileLayersBelow = tileLayersRead_;
    layer.transColor = transColor(n.child("image"), where);
    readProperties(n, layer.properties);
    checkLayerExtras(n, where);
    if (!*source) warnOnce("image layer without image", where + ": no image file (embedded or none); not drawn");
    else if (!fileExists(layer.source))
        warnOnce("missing image layer image", where + ": image \"" + std::string(source) + "\" not found; not drawn");
    imageLayers_.push_back(std::move(layer));
    return true;
}

bool TMXMapInfo::readData(const pugi::xml_node& data, TMXLayerInfo& layer, const std::string& where) {
    // Widened before multiplying, so the count is right for any accepted size. The three encodings
    // below must each fill exactly this many cells or fail.
    const size_t count = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
    std::string_view encoding = data.attribute("encoding").value();
    std::string_view compression = data.attribute("compression").value();
    if (data.child("chunk")) return fail(where + ": chunked (infinite) data is not supported");
    // Every cell is written below (or the load fails), so a recycled array needs no clearing.
    for (size_t k = tTilePool.size(); k-- > 0;)
        if (tTilePool[k].capacity() >= count) {
            // The pool is searched from the most recently added array, and the first with enough
            // room is taken. It still holds the old map's GIDs.
            layer.tiles = std::move(tTilePool[k]);
            tTilePool.erase(tTilePool.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    layer.tiles.resize(count);
    // The array is not resized after this, so the pointer stays good for all the decoders below.
    uint32_t* tiles = layer.tiles.data();

    if (encoding.empty()) {
        // One <tile gid=".."/> per cell (missing gid = empty).
        size_t i = 0;
        for (pugi::xml_node t : data.children("tile")) {
            // Checked before the write, so surplus elements cannot run past the array.
            if (i == count) return fail(where + ": more <tile> elements than width x height");
            tiles[i++] = t.attribute("gid").as_uint(0);
        }
        if (i != count)
            return fail(where + ": " + std::to_string(i) + " <tile> elements, expected " + std::to_string(count));
        return true;
    }
    const char* text = data.text().get();
    const size_t len = std::strlen(text);
    if (encoding == "csv") {
        // The text is NUL-terminated, which stops every scan below without length checks. Tiled
        // writes a comma straight after each value; other spacing takes the slower turns.
        const char* p = text;
        size_t i = 0;
        auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
        while (true) {
            while (space(*p)) ++p;
            if (!*p) break;
            // Characters below '0' wrap to huge unsigned values, so the single test against 9
            // rejects everything that is no digit. A comma gives 44 - 48, which becomes
            // 4294967292, so an empty value as in "1,,2" is an error.
            unsigned d = static_cast<unsigned>(*p - '0');
            if (d > 9 || i == count)
                return fail(where + (i == count ? ": more csv values than width x height"
                                                : ": bad csv value at position " + std::to_string(i)));
            const char* start = p++;
            // 64 bits leave room to see that a ten-digit value is too large: 9999999999 does not
            // fit 32 bits but is still exact here. Longer runs of digits are refused by their
            // length.
            uint64_t v = d;
            while ((d = static_cast<unsigned>(*p - '0')) <= 9) {
                v = v * 10 + d;
                ++p;
            }
            // Ten digits at most, so v cannot have wrapped before this check.
            if (p - start > 10 || v > 0xFFFFFFFFull)
                return fail(where + ": bad csv value at position " + std::to_string(i));
            // Flag bits are simply part of the number: 2147483649 is 0x80000001, tile 1 flipped
            // horizontally.
            tiles[i++] = static_cast<uint32_t>(v);
            if (*p == ',') {
                ++p;
                continue;
            }
            while (space(*p)) ++p;
            // A comma is required between values but may also follow the last one: "1,2," holds
            // two values, while "1 2" fails as a bad separator.
            if (*p == ',') ++p;
            else if (*p) return fail(where + ": bad csv separator at position " + std::to_string(i));
        }
        if (i != count)
            return fail(where + ": " + std::to_string(i) + " csv values, expected " + std::to_string(count));
        return true;
    }
    if (encoding != "base64") return fail(where + ": unknown encoding \"" + std::string(encoding) + "\"");
    // Scratch space, overwritten by the next layer. It holds the decoded bytes, which are still
    // compressed if a compression is named.
    std::vector<uint8_t>& raw = tScratchBytes;
    if (!Base64::decode(text, len, raw)) return fail(where + ": bad base64");
    // GIDs are little-endian uint32 numbers; on a little-endian machine the tile array is the
    // byte stream itself, so compressed data is inflated straight into it.
    static_assert(std::endian::native == std::endian::little, "tile data is read as little-endian");
    uint8_t* out = reinterpret_cast<uint8_t*>(tiles);
    const size_t bytes = count * 4;
    if (compression.empty()) {
        // Uncompressed data must match exactly, since the copy below takes `bytes` bytes from raw
        // without another check.
        if (raw.size() != bytes)
            return fail(where + ": data holds " + std::to_string(raw.size()) +
                        " bytes, expected width x height x 4 = " + std::to_string(bytes));
        std::memcpy(out, raw.data(), bytes);
    } else if (compression == "zlib" || compression == "gzip") {
        // A null result means success; otherwise it is the reason as fixed text.
        if (const char* err = inflateExact(raw, compression == "gzip", out, bytes))
            return fail(where + ": " + std::string(compression) + ": " + err);
    } else if (compression == "zstd") {
        // The output size is given as the capacity, so longer data comes back as an error. Errors
        // are coded in the returned size itself, so it must pass ZSTD_isError before it can be
        // compared as a length.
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
    // The offset is recorded on the group, and readObject() also adds it to the position of each
    // object, so the stored coordinates already include it.
    group.setPositionOffset(Vec2(off.x, -off.y));
    group.setDrawing(intAttr(n, "visible", 1) != 0,
                     static_cast<uint8_t>(std::clamp(floatAttr(n, "opacity", 1), 0.0f, 1.0f) * 255 + 0.5f),
                     tileLayersRead_);
    readProperties(n, group.getProperties());
    if (*n.attribute("tintcolor").value())
        warnOnce("layer tint", "<objectgroup name=\"" + group.getGroupName() + "\">: tint colours are not drawn");
    // Used to turn y around: 25 rows of 32 points give 800.
    const float mapHeight = static_cast<float>(height_) * tileSize_.height;
    ValueVector& objects = group.getObjects();
    size_t count = 0;
    // Objects are counted first so that the list is allocated once and does not move its maps
    // while it grows.
    for (pugi::xml_node o = n.first_child(); o; o = o.next_sibling()) count += is(o.name(), "object");
    objects.reserve(count);
    for (pugi::xml_node o = n.first_child(); o; o = o.next_sibling()) {
        if (!is(o.name(), "object")) continue;
        // Filled where it stays.
        ValueMap& m = objects.emplace_back(ValueMap()).asValueMap();
        m.reserve(16);
        if (!readObject(o, off, mapHeight, m)) return false;
    }
    objectGroups_.push_back(std::move(group));
    return true;
}

namespace {

// The shape children of an object: 1 when it has one, 0 when none (a rectangle), -1 on bad points.
int readShape(const pugi::xml_node& o, ValueMap& m) {
    // Adds the shape to the same map as the object's other values. emplace keeps a key that is
    // already there, so when an object has two shapes of one kind the first stays.
    int found = 0;
    for (pugi::xml_node c : o.children()) {
        std::string_view tag = c.name();
        if (tag == "ellipse" || tag == "point" || tag == "capsule") {
            m.emplace(std::string(tag), Value(true));
            found = 1;
        } else if (tag == "text") {
            // The string and how it is set (font family, pixel size, colour, alignment, ...).
            m.emplace("text", Value(c.text().get()));
            ValueMap style;
            // Style attributes are kept as the text in the file, numbers and colours included.
            for (pugi::xml_attribute a : c.attributes()) style.emplace(a.name(), Value(a.value()));
            m.emplace("textStyle", Value(std::move(style)));
            found = 1;
        } else if (tag == "polygon" || tag == "polyline") {
            ValueVector pts;
            const char* p = c.attribute("points").value();
            const char* end = p + std::strlen(p);
            // Points are "x,y" pairs parted by spaces. "0,0 32,16" gives (0, 0) and (32, -16). A
            // pair without its comma, or with a value that is no number, makes the whole list bad,
            // as does a list of more than 65536 points.
            while (p < end) {
                while (p < end && *p == ' ') ++p;
                if (p >= end) break;
                float px = 0, py = 0;
                auto r1 = std::from_chars(p, end, px);
                if (r1.ec != std::errc() || r1.ptr >= end || *r1.ptr != ',') return -1;
                auto r2 = std::from_chars(r1.ptr + 1, end, py);
                if (r2.ec != std::errc()) return -1;
                p = r2.ptr;
                ValueMap pt;
                pt.emplace("x", Value(px));
                pt.emplace("y", Value(-py));  // relative to (x, y), y up
                pts.emplace_back(std::move(pt));
                if (pts.size() > 65536) return -1;
            }
            // The key tells the two apart: "points" is a closed outline, "polylinePoints" an open
            // line. An empty list still counts as a shape.
            m.emplace(tag == "polygon" ? "points" : "polylinePoints", Value(std::move(pts)));
            found = 1;
        }
    }
    return found;
}

}  // namespace

// Fills m in layers: attributes first (the template's, then the object's own), then the shape,
// then custom properties. Later steps use emplace or try_emplace, so what is stored first wins and
// the order of the steps decides who has priority.
bool TMXMapInfo::readObject(const pugi::xml_node& o, const Vec2& off, float mapHeight, ValueMap& m) {
    // A templated object starts from the template's object; what it stores itself wins.
    const Template* tpl = nullptr;
    const char* templateName = nullptr;
    float x = 0, y = 0, w = 0, h = 0, rotation = 0;
    const char* name = "";
    const char* type = "";
    const char* cls = "";
    bool hasGid = false, hasRotation = false, hasVisible = false, visible = true;
    uint32_t gid = 0;
    int id = 0;
    // One pass over the attributes: a map has hundreds of objects.
    auto attributes = [&](const pugi::xml_node& node) {
        // Touches just the values whose attributes are present, so running it on the template and
        // then on the object lays one over the other. The strings point into the documents, which
        // have to stay alive until m is filled.
        for (pugi::xml_attribute a : node.attributes()) {
            const char* an = a.name();
            auto number = [&](float def) {
                float v;
                const char* t = a.value();
                auto r = std::from_chars(t, t + std::strlen(t), v);
                return r.ec == std::errc() && std::isfinite(v) ? v : def;
            };
            switch (an[0]) {
            case 'x':
                // A second character of NUL means the name is exactly "x".
                if (!an[1]) x = number(0);
                break;
            case 'y':
                if (!an[1]) y = number(0);
                break;
            case 'w':
                if (is(an, "width")) w = number(0);
                break;
            case 'h':
                if (is(an, "height")) h = number(0);
                break;
            case 'n':
                if (is(an, "name")) name = a.value();
                break;
            case 't':
                if (is(an, "type")) type = a.value();
                else if (is(an, "template")) templateName = a.value();
                break;
            case 'c':
                if (is(an, "class")) cls = a.value();
                break;
            case 'g':
                if (is(an, "gid")) {
                    gid = a.as_uint(0);
                    hasGid = true;
                }
                break;
            case 'r':
                if (is(an, "rotation")) {
                    rotation = a.as_float(0);
                    hasRotation = true;
                }
                break;
            case 'v':
                if (is(an, "visible")) {
                    visible = a.as_int(1) != 0;
                    hasVisible = true;
                }
                break;
            case 'i':
                if (is(an, "id")) id = a.as_int(0);
                break;
            default: break;
            }
        }
    };
    // This first pass finds the template name and the id for messages. Without a template it is
    // also the final reading.
    attributes(o);
    if (templateName && *templateName) {
        std::string why;
        const std::string tplPath = normalPath(FileUtils::getInstance()->resolveReference(baseDir_, templateName, why));
        tpl = tplPath.empty() ? nullptr : loadTemplate(tplPath);
        const std::string where = "<object id=\"" + std::to_string(id) + "\">: template \"" + templateName + "\"";
        if (tplPath.empty())
            warnOnce("template", where + " " + why + ", so it was not opened; the object keeps only its own values");
        else if (!tpl) warnOnce("template", where + " cannot be read; the object keeps only its own values");
        else if (!tpl->refused.empty())
            warnOnce("template tileset", where + ": " + tpl->refused + "; the object has no tile");
    }
    if (tpl) {
        // Start again from the template's values; the object's own are laid over them below.
        x = y = w = h = rotation = 0;
        name = type = cls = "";
        hasGid = hasRotation = hasVisible = false;
        visible = true;
        gid = 0;
        attributes(tpl->object);
        // The gid here is the template's, as the object's own attributes have not been laid over
        // it yet. A template without a tileset has firstGid 0 and skips this step.
        if (hasGid && tpl->firstGid > 0) {
            // The template's GID counts in its own tileset; find (or add) that tileset in the map.
            const TMXTilesetInfo* ts = nullptr;
            for (const auto& t : tilesets_)
                if (!t.source.empty() && t.source == tpl->tilesetPath) ts = &t;
            if (!ts && !tpl->tilesetPath.empty()) {
                // A tileset the map does not have yet is numbered from the end of the last one, or
                // from 1 when the map has none.
                uint32_t first = tilesets_.empty() ? 1 : tilesets_.back().endGid();
                if (readExternalTileset(tpl->tilesetPath, "", first)) {
                    // Taken after the call because appending may move the whole vector.
                    ts = &tilesets_.back();
                } else {
                    warnOnce("template tileset", "<object id=\"" + std::string(o.attribute("id").value()) + "\">: " +
                                                     error_ + " (named by its template); the object shows no tile");
                    // A template's missing tileset costs the tile, not the load. If the message
                    // stayed, fail() would keep it and report it in place of a later, real error.
                    error_.clear();
                }
            }
            // GID 5 in a template whose tileset starts at 1 is local tile 4; if the map has that
            // tileset at 101, it becomes 105. The min keeps a GID below firstGid at 0 instead of
            // wrapping around.
            uint32_t local = (gid & kTileGIDMask) - std::min(gid & kTileGIDMask, tpl->firstGid);
            // The flip bits are put back unchanged. With no tileset the gid is 0, though the "gid"
            // key is still stored.
            gid = ts ? ((ts->firstGid + local) | (gid & kTileFlagsMask)) : 0;
        }
    }
    // Must follow the renumbering: a gid on the object itself already counts in the map's
    // numbering and replaces the template's as it stands.
    if (tpl) attributes(o);
    // Added while y still points down as in the file; the flip to y up comes afterwards.
    x += off.x;
    y += off.y;
    // Map space is y up from the bottom-left corner. A rectangle's (x, y) is its top-left
    // corner; a tile object's is its bottom-left (the image extends upwards).
    float bottom = hasGid ? mapHeight - y : mapHeight - y - h;
    // Values made in their nodes (a map has thousands of these entries).
    m.try_emplace("x", x);
    // With a map height of 800, y = 100 and h = 32, a rectangle is stored at 668 and a tile object
    // at 700.
    m.try_emplace("y", bottom);
    m.try_emplace("width", w);
    m.try_emplace("height", h);
    m.try_emplace("name", name);
    m.try_emplace("type", *type ? type : cls);
    m.try_emplace("id", id);
    // A horizontally flipped tile has the top bit set and so is stored as a negative number:
    // 0x80000001 becomes -2147483647. Convert back to uint32_t before masking the flags.
    if (hasGid) m.try_emplace("gid", static_cast<int>(gid));
    // Rotation and visible are stored when the object or its template names them, so a missing key
    // means that neither did.
    if (hasRotation) m.try_emplace("rotation", rotation);
    if (hasVisible) m.try_emplace("visible", visible);
    int shape = readShape(o, m);
    // The template's shape is used when the object has none of its own. A shape on the object
    // replaces it whole; the two are not merged.
    if (shape == 0 && tpl) shape = readShape(tpl->object, m);
    if (shape < 0) return fail("<object>: bad points list");
    if (m.count("text"))
        warnOnce("text object", "<object id=\"" + std::to_string(id) +
                                    "\">: text objects are not drawn (the text is kept as \"text\")");
    // Custom properties; the rectangle and identity keys above win over same-named ones, and the
    // object's own over its template's.
    forEachProperty(o.child("properties"), 0,
                    [&](const char* pname, Value&& v) { m.try_emplace(pname, std::move(v)); });
    if (tpl)
        forEachProperty(tpl->object.child("properties"), 0,
                        [&](const char* pname, Value&& v) { m.try_emplace(pname, std::move(v)); });
    return true;
}

}  // namespace engine
