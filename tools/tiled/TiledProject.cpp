/*
 * Builds two texts by hand from the class list of MapObjectClasses: a JSON project and an XML list
 * of object types. Both functions walk the classes and their members in table order and return a
 * string, leaving the writing to the caller. They share no state and use nothing but the tables,
 * so equal tables give equal texts, byte for byte. A change in spacing or order therefore changes
 * the files even when the meaning stays the same.
 */
#include "TiledProject.h"

#include <sstream>

#include "game/world/MapObjectClasses.h"

namespace tiled {

namespace {

// Puts a backslash before quotes and backslashes, so a"b becomes "a\"b". Control characters pass
// through unchanged, so the tables must not contain line breaks.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Meant for attribute values in double quotes, where > and ' may stand as they are. Working
// character by character keeps the & of a new entity from being escaped again.
std::string xmlEscaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

}  // namespace

std::string projectFile() {
    std::ostringstream o;
    o << "{\n"
      << "    \"automappingRulesFile\": \"\",\n"
      << "    \"commands\": [\n    ],\n"
      << "    \"extensionsPath\": \"extensions\",\n"
      << "    \"folders\": [\n        \".\",\n        \"../../build/release/res/maps\"\n    ],\n"
      << "    \"objectTypesFile\": \"objecttypes.xml\",\n"
      << "    \"propertyTypes\": [\n";
    // Runs on from the pick lists into the classes, starting at 1, so no two types share an id. A
    // new pick list shifts the ids of all classes.
    int id = 0;
    bool first = true;
    // Puts the comma before every type but the first, so two loops can fill one array without a
    // trailing comma, which JSON forbids.
    auto next = [&] {
        if (!first) o << ",\n";
        first = false;
    };
    for (const MapObjectClasses::Choices& c : MapObjectClasses::choices()) {
        next();
        o << "        {\n            \"id\": " << ++id << ",\n            \"name\": " << quoted(c.name) << ",\n"
          << "            \"storageType\": \"string\",\n            \"type\": \"enum\",\n            \"values\": [\n";
        for (size_t i = 0; i < c.values.size(); ++i)
            o << "                " << quoted(c.values[i]) << (i + 1 < c.values.size() ? ",\n" : "\n");
        o << "            ],\n            \"valuesAsFlags\": false\n        }";
    }
    for (const MapObjectClasses::Class& c : MapObjectClasses::all()) {
        next();
        // Skips the leading # and puts an opaque alpha in front: "#a0b1c2" becomes "#ffa0b1c2".
        o << "        {\n            \"color\": " << quoted(std::string("#ff") + (c.color + 1)) << ",\n"
          << "            \"id\": " << ++id << ",\n            \"members\": [\n";
        for (size_t i = 0; i < c.members.size(); ++i) {
            const MapObjectClasses::Member& m = c.members[i];
            o << "                {\n                    \"name\": " << quoted(m.name) << ",\n";
            // choices is null for a member without a pick list, and the field is then left out.
            if (m.choices) o << "                    \"propertyType\": " << quoted(m.choices) << ",\n";
            o << "                    \"type\": " << quoted(m.type) << ",\n"
              << "                    \"value\": ";
            // Values of other types go out bare, so the table must spell them as JSON literals,
            // such as true or 1.5.
            if (std::string(m.type) == "string") o << quoted(m.value);
            else o << m.value;
            o << "\n                }" << (i + 1 < c.members.size() ? ",\n" : "\n");
        }
        o << "            ],\n            \"name\": " << quoted(c.name) << ",\n"
          << "            \"type\": \"class\",\n            \"useAs\": [\n                \"object\"\n            ]\n  "
             "      }";
    }
    o << "\n    ]\n}\n";
    return o.str();
}

std::string objectTypesFile() {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<objecttypes>\n";
    for (const MapObjectClasses::Class& c : MapObjectClasses::all()) {
        o << " <objecttype name=\"" << xmlEscaped(c.name) << "\" color=\"" << c.color << "\">\n";
        for (const MapObjectClasses::Member& m : c.members) {
            // Only the class name and the default are escaped, so member names, types and pick
            // list names must be free of &, < and quotes.
            o << "  <property name=\"" << m.name << "\" type=\"" << m.type << "\"";
            if (m.choices) o << " propertytype=\"" << m.choices << "\"";
            o << " default=\"" << xmlEscaped(m.value) << "\"/>\n";
        }
        o << " </objecttype>\n";
    }
    o << "</objecttypes>\n";
    return o.str();
}

}  // namespace tiled
