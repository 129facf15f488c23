// The frame-animation builder every room uses (the factory's getAnimation forwards here): an
// animate action over numbered sprite frames of the sprite-frame cache.
#pragma once
#include <string>

namespace engine {
class Animate;
}

class FrameAnimation {
public:
    // An animate action over the sprite frames pattern % i for i = firstIndex..lastIndex, `delay`
    // seconds each, looping forever or played once, restoring the sprite's own frame when done if
    // asked. Frames missing from the sprite-frame cache are left out.
    static engine::Animate* getAnimation(int lastIndex, const std::string& pattern, float delay, int firstIndex,
                                         bool loopForever, bool restoreOriginalFrame);
};
