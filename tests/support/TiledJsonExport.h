// A TMX map written out in Tiled's JSON map format, laid out as Tiled's own "Export As JSON"
// writes it (1.8: "type":"map", layers with "data" as a list of tile numbers, objects with every
// member, properties as {name, type, value} sorted by name). Tests use it to play a level from its
// JSON form; covers what the game's maps hold (tile layers, object groups with shapes and typed
// properties, image layers, groups, embedded and external tilesets).
#pragma once
#include <string>

namespace testsupport {

// The JSON text, or "" when the TMX cannot be parsed.
std::string tmxToTiledJson(const std::string& tmxText);

}  // namespace testsupport
