// TMX maps: every layer encoding (csv, base64, zlib, gzip, zstd, <tile> elements), object groups,
// properties, groups. Relative tileset files resolve into an empty directory.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    return fuzztargets::fuzzTmx(data, size);
}
