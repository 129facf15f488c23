// Skeleton JSON with a small fixed atlas; a loaded skeleton is posed through every animation,
// with a crossfade and a skin switch, so timelines and the animation state see hostile data too.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    return fuzztargets::fuzzSkeletonJson(data, size);
}
