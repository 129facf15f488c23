#include "game/level/GameObjectFactory.h"

#include <cstdio>

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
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

// The builders below are filled in as the actor, trap, platform and projectile classes arrive; a
// kind without its class yet builds nothing and is named once per request.
BaseArmature* GameObjectFactory::createArmatureObject(BaseArmatureType type, GameObjectAIType ai) {
    engine::log("factory: no actor class for AI type %d (armature %d) yet; skipped", static_cast<int>(ai),
                static_cast<int>(type));
    return nullptr;
}

PlatformBase* GameObjectFactory::createPlatformObject(PlatformType type, PlatformAIType ai) {
    engine::log("factory: no platform class for platform AI type %d yet; skipped", static_cast<int>(ai));
    return nullptr;
}

Pitfall* GameObjectFactory::createPitfallObject(PitfallType type) {
    engine::log("factory: no trap class for trap type %d yet; skipped", static_cast<int>(type));
    return nullptr;
}

Propers* GameObjectFactory::createPropersObject(PropersType type) {
    engine::log("factory: no pickup class yet (type %d); skipped", static_cast<int>(type));
    return nullptr;
}

ProjectileBase* GameObjectFactory::createProjectileObject(ProjectileType type) {
    engine::log("factory: no projectile class for type %d yet; skipped", static_cast<int>(type));
    return nullptr;
}
