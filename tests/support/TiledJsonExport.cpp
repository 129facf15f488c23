/*
 * Parses TMX text with pugixml and builds the matching JSON as plain strings, without a JSON
 * library. Each XML element is turned into finished JSON text by the function for its kind, and
 * the parent stores that text as a member value in an Obj or as an item for list. Obj sorts its
 * members by key when written, so the order of the add calls has no effect on the output, while
 * tilesets, layers, objects and tiles keep document order. Nothing is shared between calls: the
 * nodes passed down belong to the document that tmxToTiledJson holds for the length of one export.
 */
#include "support/TiledJsonExport.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace testsupport {

namespace {

// Wraps a string in quotes, putting a backslash before a quote or backslash and turning a newline
// into the two characters \n. Other bytes, UTF-8 included, are copied as they are, so a"b becomes
// "a\"b".
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\', out += c;
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

// A number attribute as JSON (Tiled writes 1 and 0.5 alike, without quotes).
std::string num(const pugi::xml_attribute& a, const char* def = "0") {
    // The default stands in for a missing attribute and for an empty one. The text is copied
    // without being parsed, so 0.5 keeps the form it has in the map and a large number cannot
    // overflow.
    const char* v = a ? a.value() : def;
    return *v ? v : def;
}

// One JSON object under construction. Keys are stored raw and quoted on output, but values must
// already be JSON text, so callers pass strings through quoted first.
struct Obj {
    std::vector<std::pair<std::string, std::string>> members;
    void add(const std::string& k, const std::string& v) { members.emplace_back(k, v); }
    std::string str() {
        // Sorts the stored members in place, which is why str is not const. Equal keys are not
        // merged: both would be written.
        std::sort(members.begin(), members.end());
        std::string s = "{";
        for (size_t i = 0; i < members.size(); ++i)
            s += (i ? ",\n" : "\n") + quoted(members[i].first) + ":" + members[i].second;
        return s + "\n}";
    }
};

// Joins items that are already JSON text; no items gives [].
std::string list(const std::vector<std::string>& items) {
    std::string s = "[";
    for (size_t i = 0; i < items.size(); ++i) s += (i ? ",\n" : "") + items[i];
    return s + "]";
}

// Adds a "properties" member to o only if the node has at least one property, so an element
// without them gets no empty list.
void properties(Obj& o, const pugi::xml_node& n) {
    std::vector<std::pair<std::string, std::string>> props;
    for (pugi::xml_node p : n.child("properties").children("property")) {
        const std::string type = p.attribute("type") ? p.attribute("type").value() : "string";
        // Tiled keeps a multi-line string as the text of the property element, with no value
        // attribute, so the text is the fallback.
        const std::string value = p.attribute("value") ? p.attribute("value").value() : p.text().get();
        Obj e;
        e.add("name", quoted(p.attribute("name").value()));
        e.add("type", quoted(type));
        // Numbers and object ids go in bare and bools become true or false, with 1 accepted as
        // true. Any other type, such as color or file, is written as a quoted string.
        e.add("value", type == "int" || type == "float" || type == "object" ? value
                       : type == "bool" ? (value == "true" || value == "1" ? "true" : "false")
                                        : quoted(value));
        // The name is kept beside the finished text so that the sort below orders by name.
        props.emplace_back(p.attribute("name").value(), e.str());
    }
    if (props.empty()) return;
    std::sort(props.begin(), props.end());
    std::vector<std::string> items;
    for (auto& p : props) items.push_back(p.second);
    o.add("properties", list(items));
}

// Adds the members that tile, object, image and group layers share; layer adds the rest for each
// kind.
void common(Obj& o, const pugi::xml_node& l, const char* type) {
    o.add("id", num(l.attribute("id")));
    o.add("name", quoted(l.attribute("name").value()));
    o.add("opacity", num(l.attribute("opacity"), "1"));
    // A missing attribute reads as an empty string, so a layer is hidden only when the map says 0.
    o.add("visible", std::string(l.attribute("visible").value()) == "0" ? "false" : "true");
    o.add("type", quoted(type));
    o.add("x", "0");
    o.add("y", "0");
    if (l.attribute("offsetx")) o.add("offsetx", num(l.attribute("offsetx")));
    if (l.attribute("offsety")) o.add("offsety", num(l.attribute("offsety")));
    properties(o, l);
}

std::string object(const pugi::xml_node& n) {
    Obj o;
    o.add("id", num(n.attribute("id")));
    o.add("name", quoted(n.attribute("name").value()));
    // An object that has class in place of type still has it written under "type".
    o.add("type", quoted(n.attribute("type") ? n.attribute("type").value() : n.attribute("class").value()));
    o.add("x", num(n.attribute("x")));
    o.add("y", num(n.attribute("y")));
    o.add("width", num(n.attribute("width")));
    o.add("height", num(n.attribute("height")));
    o.add("rotation", num(n.attribute("rotation")));
    o.add("visible", std::string(n.attribute("visible").value()) == "0" ? "false" : "true");
    // Written only for objects that show a tile. Tiled puts flip flags in the high bits of a gid,
    // and copying the text keeps them.
    if (n.attribute("gid")) o.add("gid", num(n.attribute("gid")));
    if (n.attribute("template")) o.add("template", quoted(n.attribute("template").value()));
    if (n.child("ellipse")) o.add("ellipse", "true");
    if (n.child("point")) o.add("point", "true");
    for (const char* shape : {"polygon", "polyline"}) {
        pugi::xml_node s = n.child(shape);
        if (!s) continue;
        std::vector<std::string> pts;
        // Points are x,y pairs separated by spaces: "0,0 32,-16" gives {"x":0, "y":0} and {"x":32,
        // "y":-16}.
        std::istringstream in(s.attribute("points").value());
        for (std::string p; in >> p;) {
            const size_t comma = p.find(',');
            pts.push_back("{\"x\":" + p.substr(0, comma) + ", \"y\":" + p.substr(comma + 1) + "}");
        }
        o.add(shape, list(pts));
    }
    properties(o, n);
    return o.str();
}

// Returns an empty string for a tag that is not a kind of layer, which tmxToTiledJson uses to pass
// over other children of the map.
std::string layer(const pugi::xml_node& l) {
    const std::string tag = l.name();
    Obj o;
    if (tag == "layer") {
        common(o, l, "tilelayer");
        o.add("width", num(l.attribute("width")));
        o.add("height", num(l.attribute("height")));
        // The tile numbers are read as CSV text and copied one by one, so "1,2,\n3,4" becomes [1,
        // 2, 3, 4].
        std::string csv = l.child("data").text().get(), data = "[";
        bool first = true;
        std::istringstream in(csv);
        for (std::string cell; std::getline(in, cell, ',');) {
            cell.erase(
                std::remove_if(cell.begin(), cell.end(), [](char c) { return c == '\n' || c == '\r' || c == ' '; }),
                cell.end());
            // A comma after the last number leaves a cell of nothing but line breaks, which must
            // not become an empty list item.
            if (cell.empty()) continue;
            data += (first ? "" : ", ") + cell;
            first = false;
        }
        o.add("data", data + "]");
    } else if (tag == "objectgroup") {
        common(o, l, "objectgroup");
        o.add("draworder", quoted(l.attribute("draworder") ? l.attribute("draworder").value() : "topdown"));
        std::vector<std::string> objects;
        for (pugi::xml_node n : l.children("object")) objects.push_back(object(n));
        o.add("objects", list(objects));
    } else if (tag == "imagelayer") {
        common(o, l, "imagelayer");
        o.add("image", quoted(l.child("image").attribute("source").value()));
    } else if (tag == "group") {
        common(o, l, "group");
        std::vector<std::string> layers;
        // Groups can nest, so this calls layer again. The group's own properties were already
        // added by common.
        for (pugi::xml_node c : l.children())
            if (std::string(c.name()) != "properties") layers.push_back(layer(c));
        o.add("layers", list(layers));
    } else {
        return {};
    }
    return o.str();
}

std::string tileset(const pugi::xml_node& t) {
    Obj o;
    o.add("firstgid", num(t.attribute("firstgid"), "1"));
    // An external tileset is only a reference: firstgid and source are the whole entry, and its
    // tiles stay in the other file.
    if (t.attribute("source")) {
        o.add("source", quoted(t.attribute("source").value()));
        return o.str();
    }
    o.add("name", quoted(t.attribute("name").value()));
    for (const char* k : {"tilewidth", "tileheight", "tilecount", "columns"}) o.add(k, num(t.attribute(k)));
    o.add("margin", num(t.attribute("margin")));
    o.add("spacing", num(t.attribute("spacing")));
    if (pugi::xml_node img = t.child("image")) {
        o.add("image", quoted(img.attribute("source").value()));
        o.add("imagewidth", num(img.attribute("width")));
        o.add("imageheight", num(img.attribute("height")));
        // The map stores the colour without a leading #, so ff00ff is written as "#ff00ff".
        if (img.attribute("trans"))
            o.add("transparentcolor", quoted(std::string("#") + img.attribute("trans").value()));
    }
    std::vector<std::string> tiles;
    for (pugi::xml_node tile : t.children("tile")) {
        Obj e;
        e.add("id", num(tile.attribute("id")));
        if (tile.attribute("type")) e.add("type", quoted(tile.attribute("type").value()));
        properties(e, tile);
        tiles.push_back(e.str());
    }
    if (!tiles.empty()) o.add("tiles", list(tiles));
    properties(o, t);
    return o.str();
}

}  // namespace

std::string tmxToTiledJson(const std::string& tmxText) {
    pugi::xml_document doc;
    // A parse error and a document without a map element both end in the empty string that callers
    // test for.
    if (!doc.load_buffer(tmxText.data(), tmxText.size())) return {};
    pugi::xml_node m = doc.child("map");
    if (!m) return {};
    Obj o;
    o.add("type", "\"map\"");
    o.add("version", quoted(m.attribute("version").value()));
    o.add("tiledversion", quoted(m.attribute("tiledversion").value()));
    o.add("orientation", quoted(m.attribute("orientation").value()));
    o.add("renderorder", quoted(m.attribute("renderorder") ? m.attribute("renderorder").value() : "right-down"));
    o.add("compressionlevel", "-1");
    o.add("infinite", std::string(m.attribute("infinite").value()) == "1" ? "true" : "false");
    for (const char* k : {"width", "height", "tilewidth", "tileheight", "nextlayerid", "nextobjectid"})
        o.add(k, num(m.attribute(k)));
    if (m.attribute("backgroundcolor")) o.add("backgroundcolor", quoted(m.attribute("backgroundcolor").value()));
    properties(o, m);
    std::vector<std::string> tilesets, layers;
    for (pugi::xml_node c : m.children()) {
        const std::string tag = c.name();
        // Properties and other children that are not layers come back empty and are dropped.
        // Layers stay in document order, which is the order Tiled draws them in.
        if (tag == "tileset") tilesets.push_back(tileset(c));
        else if (std::string l = layer(c); !l.empty()) layers.push_back(l);
    }
    o.add("tilesets", list(tilesets));
    o.add("layers", list(layers));
    return o.str() + "\n";
}

}  // namespace testsupport
