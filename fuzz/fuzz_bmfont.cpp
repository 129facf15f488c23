// BMFont text descriptions.
#include "fuzz/FuzzTargets.h"

// Silences stderr logging, then runs each input through the BMFont parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    return fuzztargets::fuzzBmfont(data, size);
}
