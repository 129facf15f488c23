/*
 * Builds the traps' sprites, animations and skeletons from resource names. The two sprite makers
 * fall back to an empty sprite, so their callers can position and attach the result without a null
 * check.
 */
#include "game/hazards/PitfallArt.h"

#include "engine/action/Animate.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/data/FrameAnimation.h"

namespace pitfallart {

engine::Sprite* frameSprite(const std::string& frameName) {
    if (engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frameName)) return s;
    engine::log("trap: sprite frame \"%s\" is not loaded; drawn empty", frameName.c_str());
    return engine::Sprite::create();
}

engine::Sprite* imageSprite(const std::string& file) {
    if (engine::Sprite* s = engine::Sprite::create(file)) return s;
    engine::log("trap: image \"%s\" could not be loaded; drawn empty", file.c_str());
    return engine::Sprite::create();
}

engine::Size frameSize(const std::string& frameName) {
    // The original size is that of the picture before the sheet packer trimmed its transparent
    // border.
    if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        return f->getOriginalSize();
    engine::log("trap: sprite frame \"%s\" is not loaded; size 0", frameName.c_str());
    return {};
}

engine::Animate* frames(const std::string& pattern, int first, int last, float delay, bool forever, bool restore) {
    // The helper takes the last index before the first: frames 1 to 5 are passed as 5, then 1.
    return FrameAnimation::getAnimation(last, pattern, delay, first, forever, restore);
}

engine::SkeletonAnimation* skeleton(const std::string& json, const std::string& atlas, const std::string& animation) {
    engine::SkeletonAnimation* s = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
    // Unlike the sprite makers, this gives no empty substitute, so callers must check for null.
    if (!s) return nullptr;
    s->setDebugSlotsEnabled(false);
    if (!animation.empty()) s->setAnimation(0, animation, true);
    return s;
}

}  // namespace pitfallart
