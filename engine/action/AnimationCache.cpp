/*
 * Keeps one shared map from name to animation, built on first request; after destroyInstance() the
 * next request starts an empty one.
 */
#include "engine/action/AnimationCache.h"

namespace engine {

namespace {
AnimationCache* gInstance = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!gInstance) gInstance = new AnimationCache();
    return gInstance;
}

void AnimationCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    // The map keeps its own reference, so a caller that outlasts the entry must retain the result.
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

}  // namespace engine
