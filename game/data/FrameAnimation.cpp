/*
 * Formats each index into a frame name, collects the frames the cache knows and wraps them in an
 * animate action.
 */
#include "game/data/FrameAnimation.h"

#include <cstdio>

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/scene/SpriteFrameCache.h"

engine::Animate* FrameAnimation::getAnimation(int lastIndex, const std::string& pattern, float delay, int firstIndex,
                                              bool loopForever, bool restoreOriginalFrame) {
    engine::Animation* animation = engine::Animation::create();
    auto* frames = engine::SpriteFrameCache::getInstance();
    // Both ends are included: 1 to 4 tries four names, and a lastIndex below firstIndex adds no
    // frames.
    for (int i = firstIndex; i <= lastIndex; ++i) {
        char name[100];
        // The pattern is the format string itself, so it must hold exactly one int conversion.
        std::snprintf(name, sizeof name, pattern.c_str(), i);
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name)) animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(restoreOriginalFrame);
    animation->setLoops(loopForever ? -1 : 1);
    return engine::Animate::create(animation);
}
