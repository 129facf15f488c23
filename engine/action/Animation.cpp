/*
 * Builds and copies the frame list, keeping the sum of delay units in step with it so that the
 * length of a pass needs no walk over the frames.
 */
#include "engine/action/Animation.h"

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, int loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, int loops) {
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    return true;
}

Animation* Animation::clone() const {
    Animation* a = create();
    // The copy gets its own list, but both lists refer to the same SpriteFrame objects.
    a->frames_ = frames_;
    a->delayPerUnit_ = delayPerUnit_;
    a->totalDelayUnits_ = totalDelayUnits_;
    a->loops_ = loops_;
    a->restoreOriginalFrame_ = restoreOriginalFrame_;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    // Negative delays are refused because the frame start times searched by Animate must not
    // decrease.
    if (!frame || delayUnits < 0) return;
    frames_.push_back({frame, delayUnits});
    totalDelayUnits_ += delayUnits;
}

}  // namespace engine
