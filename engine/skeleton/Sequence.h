// A numbered run of images shown in place of one (a flip-book): "fire" with 3 frames, start 1 and
// 2 digits is "fire01", "fire02", "fire03". The slot's sequence index picks the frame (-1: setup).
#pragma once
#include <vector>

namespace engine::skel {

struct AtlasRegion;

struct Sequence {
    enum class Mode { Hold, Once, Loop, Pingpong, OnceReverse, LoopReverse, PingpongReverse };
    int start = 1, digits = 0, setupIndex = 0;
    std::vector<const AtlasRegion*> regions;  // one per frame (null without an atlas)
    std::vector<int> pages;                   // atlas page of each frame
    // Per frame: regions keep their bone-space corners and texture coordinates (8 + 8 floats
    // each); meshes their texture coordinates (2 per vertex).
    std::vector<float> offsets, uvs;

    int frameFor(int slotIndex) const {
        int n = static_cast<int>(regions.size());
        if (n == 0) return 0;
        int i = slotIndex < 0 ? setupIndex : slotIndex;
        return i < 0 ? 0 : i >= n ? n - 1 : i;
    }
};

}  // namespace engine::skel
