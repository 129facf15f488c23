#include "game/level/GameObjectFactory.h"

#include "engine/base/Log.h"
#include "game/actors/BaseArmature.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/actors/Propers.h"
#include "game/data/FrameAnimation.h"
#include "game/hazards/platforms/PlatformBase.h"
#include "game/level/KindTable.h"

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
    return FrameAnimation::getAnimation(lastIndex, pattern, delay, firstIndex, loopForever, restoreOriginalFrame);
}

// Every builder reads the class of its kind from the table of kinds; a kind whose class has not
// been built yet, or a code without a kind, builds nothing and is named once per request.
BaseArmature* GameObjectFactory::createArmatureObject(BaseArmatureType type, GameObjectAIType ai) {
    const BehaviourKind* kind = KindTable::behaviour(ai);
    if (BaseArmature* actor = kind && kind->create ? kind->create(type) : nullptr) {
        actor->setMyGameObjectAIType(ai);
        return actor;
    }
    engine::log("factory: %s (%d) is not built yet; actor of armature type %d skipped",
                kind ? kind->name : "an unknown AI type", static_cast<int>(ai), static_cast<int>(type));
    return nullptr;
}

PlatformBase* GameObjectFactory::createPlatformObject(PlatformType type, PlatformAIType ai) {
    const PlatformKind* kind = KindTable::platform(ai);
    if (PlatformBase* platform = kind && kind->create ? kind->create(type) : nullptr) {
        platform->setMyPlatformAIType(ai);
        return platform;
    }
    engine::log("factory: %s (%d) is not built yet; platform skipped",
                kind ? kind->name : "an unknown platform AI type", static_cast<int>(ai));
    return nullptr;
}

Pitfall* GameObjectFactory::createPitfallObject(PitfallType type) {
    const TrapKind* kind = KindTable::trap(type);
    if (kind && kind->create) return kind->create(type);
    engine::log("factory: %s (%d) is not built yet; trap skipped", kind ? kind->name : "an unknown trap type",
                static_cast<int>(type));
    return nullptr;
}

Propers* GameObjectFactory::createPropersObject(PropersType type) { return Propers::createWithType(type); }

ProjectileBase* GameObjectFactory::createProjectileObject(ProjectileType type) {
    const ProjectileKind* kind = KindTable::projectile(type);
    if (kind && kind->create) return kind->create(type);
    engine::log("factory: %s (%d) is not built yet; shot skipped", kind ? kind->name : "an unknown projectile type",
                static_cast<int>(type));
    return nullptr;
}
