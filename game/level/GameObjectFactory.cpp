#include "game/level/GameObjectFactory.h"

#include <cstdio>

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/resource/SpriteFrameCache.h"

GameObjectFactory* GameObjectFactory::instance_ = nullptr;

GameObjectFactory* GameObjectFactory::getInstance() {
    if (!instance_) instance_ = new GameObjectFactory();
    return instance_;
}

void GameObjectFactory::destroy() {
    delete instance_;
    instance_ = nullptr;
}

engine::Animate* GameObjectFactory::getAnimation(int lastIndex, const std::string& pattern, float delay,
                                                 int firstIndex, bool loopForever, bool restoreOriginalFrame) {
    engine::Animation* animation = engine::Animation::create();
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (int i = firstIndex; i <= lastIndex; ++i) {
        char name[100];
        std::snprintf(name, sizeof name, pattern.c_str(), i);
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name)) animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(restoreOriginalFrame);
    animation->setLoops(loopForever ? -1 : 1);
    return engine::Animate::create(animation);
}
