/*
 * Parses a JSON document, checks what kind it is and rebuilds it as a pugixml tree, which is then
 * written out as one XML string. A Converter walks down from the map, tileset or template at the
 * root; its methods append elements and attributes to the node handed to them, so the order of
 * calls is the order of the output. Layers recurse through groups, and class properties through
 * their members. A failure travels up as false while its message waits in the Converter for
 * tiledJsonToXml to pass on. tiledJsonKind answers with the same test that the conversion repeats
 * before it starts.
 */
#include "engine/tilemap/TiledJson.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/base/Json.h"

namespace engine {

namespace {

// A number as Tiled's XML writes it: integers without a point, others in the fewest digits that
// read back to the same float.
std::string number(double v) {
    char buf[40];
    // Whole numbers below 1e15 are exact in a double, so they print in full. This keeps GIDs with
    // flag bits intact: 2147483649 stays "2147483649", where six significant digits would give
    // 2.14748e+09.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    // Tries more digits until the text reads back as the same float. 0.1 passes at once as "0.1",
    // while one third needs eight digits, "0.33333333". NaN equals nothing, itself included, so it
    // runs through to 17 digits.
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(v)) break;
    }
    return buf;
}

// The text of a scalar value. Null, missing, array and object values give an empty string.
// Booleans come out as words here, as property values need, unlike the 1/0 that copy writes for
// flags.
std::string text(JsonValue v) {
    switch (v.type()) {
    case JsonValue::Type::Bool: return v.asBool() ? "true" : "false";
    case JsonValue::Type::Number: return number(v.asDouble());
    case JsonValue::Type::String: return std::string(v.asString());
    default: return {};
    }
}

// Copies the members of `from` named in `keys` as attributes (booleans as 1/0, which is how the
// XML writes flags such as "visible" and "infinite").
void copy(pugi::xml_node to, JsonValue from, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        JsonValue v = from[k];
        // An absent or null key leaves no attribute at all, so the reader sees it as not given
        // rather than as empty. Arrays and objects are passed over as well, which lets callers
        // list keys that a given document may not have.
        if (v.isMissing() || v.isNull()) continue;
        if (v.isBool()) to.append_attribute(k).set_value(v.asBool() ? "1" : "0");
        else if (v.isNumber() || v.isString()) to.append_attribute(k).set_value(text(v).c_str());
    }
}

// Builds the XML tree from JSON values. The methods that return bool can fail, and a failure
// always starts in layer; the void ones write what they find and carry on.
class Converter {
public:
    // Set by layer at the point of failure. The callers above it return false without touching it,
    // so the message names the innermost layer that failed.
    std::string error;

    // Accepts both layouts of "properties", telling them apart by array or object. An empty one
    // adds no element.
    void properties(pugi::xml_node parent, JsonValue owner) {
        JsonValue props = owner["properties"];
        if (props.isArray() && props.size() > 0) {
            pugi::xml_node out = parent.append_child("properties");
            for (JsonValue p : props) property(out, p);
        } else if (props.isObject() && props.size() > 0) {
            // Before Tiled 1.2: {name: value} with the types beside it in "propertytypes".
            keyedProperties(parent.append_child("properties"), props, owner["propertytypes"]);
        }
    }

    // Properties written before Tiled 1.2: an object of name: value, and one of name: type.
    void keyedProperties(pugi::xml_node out, JsonValue props, JsonValue types) {
        for (JsonValue p : props) {
            pugi::xml_node e = out.append_child("property");
            e.append_attribute("name").set_value(std::string(p.key()).c_str());
            // The type is looked up under the same name as the value. An empty type and "string"
            // both leave the attribute out, string being what an untyped property means in the
            // XML.
            const std::string type(types[p.key()].asString());
            if (!type.empty() && type != "string") e.append_attribute("type").set_value(type.c_str());
            e.append_attribute("value").set_value(text(p).c_str());
        }
    }

    void property(pugi::xml_node out, JsonValue p) {
        pugi::xml_node e = out.append_child("property");
        e.append_attribute("name").set_value(std::string(p["name"].asString()).c_str());
        typed(e, p);
    }

    // A property's (or a list item's) type and value: {type, propertytype, value}.
    void typed(pugi::xml_node e, JsonValue p) {
        // A missing type counts as "string", for which no attribute is written.
        const std::string type(p["type"].asString("string"));
        if (type != "string") e.append_attribute("type").set_value(type.c_str());
        copy(e, p, {"propertytype"});
        JsonValue v = p["value"];
        // The shape of the value counts as well as the declared type, so an object is written as a
        // class whatever its type says. A class with no members gets neither a nested list nor a
        // value attribute.
        if (type == "class" || v.isObject()) {
            // A class value: its members, typed by what they hold.
            if (v.isObject() && v.size() > 0) {
                pugi::xml_node members = e.append_child("properties");
                for (JsonValue m : v) member(members, m);
            }
        } else if (type == "list" || v.isArray()) {
            // Items go back through typed, so a list may hold classes or further lists.
            for (JsonValue item : v) typed(e.append_child("item"), item);
        } else {
            e.append_attribute("value").set_value(text(v).c_str());
        }
    }

    // A member of a class value is a bare name: value pair with no type beside it, so the type is
    // inferred from the JSON value. Nested objects recurse as classes.
    void member(pugi::xml_node out, JsonValue m) {
        pugi::xml_node e = out.append_child("property");
        e.append_attribute("name").set_value(std::string(m.key()).c_str());
        if (m.isObject()) {
            e.append_attribute("type").set_value("class");
            pugi::xml_node members = e.append_child("properties");
            for (JsonValue c : m) member(members, c);
            return;
        }
        // JSON has one number type, so the value decides: 3 and 3.0 both become "int" with value
        // "3", and 2.5 becomes "float". Strings get no type attribute.
        if (m.isBool()) e.append_attribute("type").set_value("bool");
        else if (m.isNumber())
            e.append_attribute("type").set_value(m.asDouble() == std::floor(m.asDouble()) ? "int" : "float");
        e.append_attribute("value").set_value(text(m).c_str());
    }

    // Adds an image child from flat keys of the owner, whose names the caller supplies. Without a
    // non-empty source nothing is added, and a size that is not a number is left out.
    void image(pugi::xml_node parent, JsonValue owner, const char* key, const char* w, const char* h,
               const char* trans) {
        JsonValue src = owner[key];
        if (!src.isString() || src.asString().empty()) return;
        pugi::xml_node img = parent.append_child("image");
        img.append_attribute("source").set_value(std::string(src.asString()).c_str());
        if (owner[w].isNumber()) img.append_attribute("width").set_value(number(owner[w].asDouble()).c_str());
        if (owner[h].isNumber()) img.append_attribute("height").set_value(number(owner[h].asDouble()).c_str());
        std::string t(owner[trans].asString());
        // The colour is written without its hash, so "#ff00ff" becomes "ff00ff". A lone "#" ends
        // up empty and gives no attribute.
        if (!t.empty() && t[0] == '#') t.erase(0, 1);
        if (!t.empty()) img.append_attribute("trans").set_value(t.c_str());
    }

    // A tileset: on the map side only firstgid and source when it lives in its own file.
    bool tileset(pugi::xml_node out, JsonValue ts) {
        copy(out, ts, {"firstgid"});
        // A source means the tileset lives elsewhere, so the rest of its members are not looked
        // at.
        if (ts["source"].isString()) {
            copy(out, ts, {"source"});
            return true;
        }
        copy(out, ts,
             {"version", "tiledversion", "name", "class", "tilewidth", "tileheight", "spacing", "margin", "tilecount",
              "columns", "objectalignment", "tilerendersize", "fillmode"});
        JsonValue off = ts["tileoffset"];
        if (off.isObject()) copy(out.append_child("tileoffset"), off, {"x", "y"});
        properties(out, ts);
        image(out, ts, "image", "imagewidth", "imageheight", "transparentcolor");
        // Before Tiled 1.2 "tiles" was an object keyed by the tile's id.
        const bool keyed = ts["tiles"].isObject();
        // In the keyed layout the id is the member's name: an entry under "5" becomes a tile with
        // id 5. In the list layout it is read from the entry itself.
        for (JsonValue t : ts["tiles"]) {
            pugi::xml_node tile = out.append_child("tile");
            if (keyed) tile.append_attribute("id").set_value(std::string(t.key()).c_str());
            else copy(tile, t, {"id"});
            // Either key ends up as the "type" attribute, and "type" wins when both are strings.
            if (t["type"].isString()) copy(tile, t, {"type"});
            else if (t["class"].isString())
                tile.append_attribute("type").set_value(std::string(t["class"].asString()).c_str());
            copy(tile, t, {"probability", "x", "y", "width", "height"});
            properties(tile, t);
            image(tile, t, "image", "imagewidth", "imageheight", "transparentcolor");
            // Collision shapes take the same path as an object layer of the map, and a failure
            // there ends the whole tileset.
            if (t["objectgroup"].isObject() && !layer(tile, t["objectgroup"])) return false;
            if (t["animation"].isArray()) {
                pugi::xml_node anim = tile.append_child("animation");
                for (JsonValue f : t["animation"]) copy(anim.append_child("frame"), f, {"tileid", "duration"});
            }
        }
        // Before Tiled 1.2 a tile's properties sat apart from "tiles", in "tileproperties" keyed by
        // the tile's id, their types in "tilepropertytypes" under the same id.
        for (JsonValue props : ts["tileproperties"]) {
            const std::string id(props.key());
            // Has to run after the loop over "tiles", so that properties join the tile element
            // already written for that id instead of making a second one. A tile that has
            // properties and nothing else gets its element here.
            pugi::xml_node tile = out.find_child_by_attribute("tile", "id", id.c_str());
            if (!tile) {
                tile = out.append_child("tile");
                tile.append_attribute("id").set_value(id.c_str());
            }
            pugi::xml_node list = tile.child("properties");
            // Put in front of the tile's other children, where the loop above also writes
            // properties, ahead of image, objects and animation.
            if (!list) list = tile.prepend_child("properties");
            keyedProperties(list, props, ts["tilepropertytypes"][props.key()]);
        }
        return true;
    }

    // Writes one object into an element the caller has made, for object layers and templates
    // alike.
    void object(pugi::xml_node out, JsonValue o) {
        copy(out, o, {"id", "name"});
        if (o["type"].isString()) copy(out, o, {"type"});
        else if (o["class"].isString())
            out.append_attribute("type").set_value(std::string(o["class"].asString()).c_str());
        copy(out, o, {"x", "y", "width", "height", "gid", "template"});
        // Written by Tiled on every plain object, where the XML has them only when they differ
        // from the default; on an object of a template only when it overrides the template's.
        if (o.has("template")) {
            // Even a value equal to the default matters here: a rotation of 0 may override a
            // template's 90, so presence alone decides.
            copy(out, o, {"rotation", "visible", "opacity"});
        } else {
            // On a plain object a rotation of 0, a visible of true and an opacity of 1 are
            // dropped.
            if (o["rotation"].asDouble(0) != 0) copy(out, o, {"rotation"});
            if (o.has("visible") && !o["visible"].asBool(true)) out.append_attribute("visible").set_value("0");
            if (o["opacity"].asDouble(1) != 1) copy(out, o, {"opacity"});
        }
        properties(out, o);
        if (o["ellipse"].asBool()) out.append_child("ellipse");
        if (o["point"].asBool()) out.append_child("point");
        if (o["capsule"].asBool()) out.append_child("capsule");
        for (const char* shape : {"polygon", "polyline"}) {
            JsonValue pts = o[shape];
            if (!pts.isArray()) continue;
            // Points are joined as "x,y" pairs with a space between, such as "0,0 16,0 16,8.5".
            std::string s;
            for (JsonValue p : pts) {
                if (!s.empty()) s += ' ';
                s += number(p["x"].asDouble()) + "," + number(p["y"].asDouble());
            }
            out.append_child(shape).append_attribute("points").set_value(s.c_str());
        }
        JsonValue t = o["text"];
        if (t.isObject()) {
            pugi::xml_node e = out.append_child("text");
            copy(e, t,
                 {"fontfamily", "pixelsize", "wrap", "color", "bold", "italic", "underline", "strikeout", "kerning",
                  "halign", "valign"});
            // The words themselves go in the element's body, not in an attribute.
            e.text().set(std::string(t["text"].asString()).c_str());
        }
    }

    // Appends one layer to the parent, choosing the element by type. Groups call it again for
    // their children, and tileset calls it for a tile's shapes.
    bool layer(pugi::xml_node parent, JsonValue l) {
        // With no type, a layer that has "objects" is taken for an object group; any other untyped
        // layer falls through to the error at the end.
        const std::string type(l["type"].asString(l.has("objects") ? "objectgroup" : ""));
        static constexpr std::initializer_list<const char*> kCommon = {"id",        "name",      "class",   "opacity",
                                                                       "visible",   "tintcolor", "offsetx", "offsety",
                                                                       "parallaxx", "parallaxy", "mode",    "locked"};
        if (type == "tilelayer") {
            pugi::xml_node out = parent.append_child("layer");
            copy(out, l, kCommon);
            copy(out, l, {"x", "y", "width", "height"});
            properties(out, l);
            pugi::xml_node data = out.append_child("data");
            JsonValue d = l["data"];
            // Tested before "data", because a chunked layer without a "data" member would
            // otherwise be reported as malformed. It counts as converted, with an empty data
            // element.
            if (l.has("chunks")) {
                // An infinite map's layer: its chunks, for the reader to refuse by the map's flag.
                data.append_attribute("encoding").set_value("csv");
                return true;
            }
            if (d.isArray()) {
                data.append_attribute("encoding").set_value("csv");
                std::string csv;
                // A guess of four characters a tile, comma included, to save regrowth: 100 by 100
                // tiles reserve 40000 bytes. Longer GIDs simply make the string grow.
                csv.reserve(static_cast<size_t>(d.size()) * 4);
                bool first = true;
                for (JsonValue g : d) {
                    // One wrong entry refuses the layer, since skipping it would shift the tiles
                    // after it by one cell.
                    if (!g.isNumber()) {
                        error = "layer \"" + std::string(l["name"].asString()) +
                                "\": \"data\" holds something other than tile numbers";
                        return false;
                    }
                    if (!first) csv += ',';
                    first = false;
                    csv += number(g.asDouble());
                }
                data.text().set(csv.c_str());
            } else if (d.isString()) {
                // The string is passed on undecoded, with its compression named beside it. An
                // empty compression means plain base64 and gives no attribute.
                data.append_attribute("encoding").set_value("base64");
                const std::string c(l["compression"].asString());
                if (!c.empty()) data.append_attribute("compression").set_value(c.c_str());
                data.text().set(std::string(d.asString()).c_str());
            } else {
                error = "layer \"" + std::string(l["name"].asString()) +
                        "\": \"data\" is neither a list of tiles nor a string";
                return false;
            }
            return true;
        }
        if (type == "objectgroup") {
            pugi::xml_node out = parent.append_child("objectgroup");
            copy(out, l, kCommon);
            copy(out, l, {"color", "draworder"});
            properties(out, l);
            for (JsonValue o : l["objects"]) object(out.append_child("object"), o);
            return true;
        }
        if (type == "imagelayer") {
            pugi::xml_node out = parent.append_child("imagelayer");
            copy(out, l, kCommon);
            copy(out, l, {"repeatx", "repeaty"});
            properties(out, l);
            image(out, l, "image", "imagewidth", "imageheight", "transparentcolor");
            return true;
        }
        if (type == "group") {
            pugi::xml_node out = parent.append_child("group");
            copy(out, l, kCommon);
            properties(out, l);
            // Children keep their order, and the first one that fails stops the group and
            // everything above it.
            for (JsonValue c : l["layers"])
                if (!layer(out, c)) return false;
            return true;
        }
        error = "layer \"" + std::string(l["name"].asString()) + "\": unknown \"type\" \"" + type + "\"";
        return false;
    }

    // Writes the map's own attributes and properties, then tilesets, then layers, both in document
    // order. On failure the tree is left half built, which does no harm because the caller
    // discards it.
    bool map(pugi::xml_node out, JsonValue m) {
        copy(out, m,
             {"version", "tiledversion", "class", "orientation", "renderorder", "compressionlevel", "width", "height",
              "tilewidth", "tileheight", "infinite", "backgroundcolor", "nextlayerid", "nextobjectid"});
        properties(out, m);
        for (JsonValue ts : m["tilesets"])
            if (!tileset(out.append_child("tileset"), ts)) return false;
        for (JsonValue l : m["layers"])
            if (!layer(out, l)) return false;
        return true;
    }
};

}  // namespace

// A cheap look at the start of the text, without parsing. Text that is empty or all blanks gives
// false, and so does an array; "{" followed by nonsense gives true and is left for the parser to
// refuse.
bool looksLikeJson(std::string_view text) {
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        return c == '{';
    }
    return false;
}

namespace {

// Tells the kind from an already parsed root. The order of the tests matters: a stated type
// settles it, and the guesses by keys come after.
TiledJsonKind kindOf(JsonValue root) {
    if (!root.isObject()) return TiledJsonKind::None;
    const std::string_view type = root["type"].asString();
    if (type == "map") return TiledJsonKind::Map;
    if (type == "tileset") return TiledJsonKind::Tileset;
    if (type == "template") return TiledJsonKind::Template;
    // A type that is none of the three rules the document out even if it has map-like keys, and
    // skeleton files are turned away before the guessing starts.
    if (!type.empty() || root.has("skeleton") || root.has("bones")) return TiledJsonKind::None;
    // Maps are tested before tilesets because both have "tilewidth"; the "layers" array tells them
    // apart.
    if (root["layers"].isArray() && root.has("tilewidth")) return TiledJsonKind::Map;
    if (root.has("tilewidth") && (root.has("tilecount") || root.has("image") || root.has("tiles")))
        return TiledJsonKind::Tileset;
    if (root["object"].isObject()) return TiledJsonKind::Template;
    return TiledJsonKind::None;
}

}  // namespace

TiledJsonKind tiledJsonKind(std::string_view json) {
    // Spares XML and other text a full parse.
    if (!looksLikeJson(json)) return TiledJsonKind::None;
    Json doc;
    if (!doc.parse(json)) return TiledJsonKind::None;
    return kindOf(doc.root());
}

bool tiledJsonToXml(std::string_view json, TiledJsonKind kind, std::string& xml, std::string& error) {
    Json doc;
    if (!doc.parse(json)) {
        error = doc.getError();
        return false;
    }
    JsonValue root = doc.root();
    // The caller's kind must match the content, so a tileset handed in as a map is refused here
    // rather than converted into an empty map.
    if (kindOf(root) != kind) {
        error = kind == TiledJsonKind::Map       ? "not a Tiled map (no \"layers\" and tile size, or another \"type\")"
                : kind == TiledJsonKind::Tileset ? "not a Tiled tileset"
                                                 : "not a Tiled template (no \"object\")";
        return false;
    }
    pugi::xml_document out;
    Converter c;
    bool ok = true;
    switch (kind) {
    case TiledJsonKind::Map: ok = c.map(out.append_child("map"), root); break;
    case TiledJsonKind::Tileset: ok = c.tileset(out.append_child("tileset"), root); break;
    case TiledJsonKind::Template: {
        pugi::xml_node t = out.append_child("template");
        // The tileset is optional and goes ahead of the object, whose gid refers to it.
        if (root["tileset"].isObject()) c.tileset(t.append_child("tileset"), root["tileset"]);
        c.object(t.append_child("object"), root["object"]);
        break;
    }
    case TiledJsonKind::None: ok = false; break;
    }
    if (!ok) {
        error = c.error;
        return false;
    }
    std::ostringstream s;
    // Raw format adds no indentation or line breaks, so text and tile data are not padded. The
    // output string is assigned after this, so it keeps its old content on failure.
    out.save(s, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    xml = s.str();
    return true;
}

}  // namespace engine
