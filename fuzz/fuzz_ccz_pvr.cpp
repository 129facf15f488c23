// CCZ containers and PVR v2/v3 textures, through the image decoder that picks the format.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    return fuzztargets::fuzzCczPvr(data, size);
}
