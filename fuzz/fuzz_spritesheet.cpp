// Sprite-sheet plists (frame formats 0 to 3).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    return fuzztargets::fuzzSpritesheet(data, size);
}
