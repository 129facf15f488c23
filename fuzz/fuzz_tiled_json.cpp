// Tiled's JSON maps, tilesets and templates: the conversion to their XML form and the map reader
// behind it.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    return fuzztargets::fuzzTiledJson(data, size);
}
