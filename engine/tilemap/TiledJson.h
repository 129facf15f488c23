// Tiled's JSON formats - maps (.tmj, .json), tilesets (.tsj) and templates (.tj) - read by turning
// a document into the XML Tiled writes for the same thing (.tmx, .tsx, .tx): every layer, tileset,
// object, shape, text and property keeps its meaning, and one reader (TMXMapInfo) then serves
// both forms with the same checks and the same limits.
#pragma once
#include <string>
#include <string_view>

namespace engine {

enum class TiledJsonKind { None, Map, Tileset, Template };

// Whether the text is a JSON document at all (its first non-blank character opens an object).
bool looksLikeJson(std::string_view text);

// What a JSON document is by its content: its "type" when it has one (Tiled writes it since 1.2),
// else the keys only that kind has. None for anything else (a skeleton, say).
TiledJsonKind tiledJsonKind(std::string_view json);

// The XML form of a Tiled JSON document of the given kind; false + `error` (the JSON reader's
// "line L, column C: ..." or what was wrong with a member) when it is none.
bool tiledJsonToXml(std::string_view json, TiledJsonKind kind, std::string& xml, std::string& error);

}  // namespace engine
