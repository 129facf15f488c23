// PlistReader: Apple XML property lists into Value trees.
// dict -> ValueMap, array -> ValueVector, string/date -> string, integer -> int (a double when it
// does not fit in 32 bits), real -> double, true/false -> bool, data -> the decoded bytes as a
// string. Pure: takes bytes, touches no file, so fuzz targets can call it directly.
#pragma once
#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

class PlistReader {
public:
    // Deeper nesting than this is refused: real files nest three or four levels, and the Value tree
    // is freed recursively.
    static constexpr int kMaxDepth = 64;

    // Parses the one value of a <plist> (or a bare value element as the root). On failure returns
    // false with `error` saying what was wrong and where ("line 12: <key> without a value").
    static bool parse(const char* data, size_t len, Value& out, std::string& error);
};

}  // namespace engine
