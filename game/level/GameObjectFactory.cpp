/*
 * Turns type codes into objects by looking up the row of a kind in KindTable and calling the
 * builder stored there. An actor or platform is also stamped with its AI code before it is
 * returned; traps and projectiles are returned as built. A missing row and a row without a builder
 * both give null, with a different log line each, so callers must test the result. Pickups bypass
 * the table and go straight to Propers.
 */
#include "game/level/GameObjectFactory.h"

#include "engine/base/Log.h"
#include "game/actors/BaseArmature.h"
#include "game/actors/Propers.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/core/KindTable.h"
#include "game/core/PlatformBase.h"
#include "game/data/FrameAnimation.h"

GameObjectFactory* GameObjectFactory::instance_ = nullptr;

GameObjectFactory* GameObjectFactory::getInstance() {
    if (!instance_) instance_ = new GameObjectFactory();
    return instance_;
}

// Clearing the pointer lets a later getInstance build a new factory; pointers taken before this
// call are no longer valid.
void GameObjectFactory::destroy() {
    delete instance_;
    instance_ = nullptr;
}

engine::Animate* GameObjectFactory::getAnimation(int lastIndex, const std::string& pattern, float delay, int firstIndex,
                                                 bool loopForever, bool restoreOriginalFrame) {
    return FrameAnimation::getAnimation(lastIndex, pattern, delay, firstIndex, loopForever, restoreOriginalFrame);
}

// Every builder reads the class of its kind from the table of kinds; a kind whose class has not
// been built yet, or a code without a kind, builds nothing and is named once per request.
BaseArmature* GameObjectFactory::createArmatureObject(BaseArmatureType type, GameObjectAIType ai) {
    // The AI code picks the class, and the armature type is only passed on to its builder. The
    // builder is not given the AI code, so it is set on the finished object.
    const BehaviourKind* kind = KindTable::behaviour(ai);
    if (BaseArmature* actor = kind && kind->create ? kind->create(type) : nullptr) {
        actor->setMyGameObjectAIType(ai);
        return actor;
    }
    if (kind)
        engine::log("factory: %s (%d) is not built yet; actor of armature type %d skipped", kind->name,
                    static_cast<int>(ai), static_cast<int>(type));
    else
        engine::log("factory: unknown AI type %d; actor of armature type %d skipped", static_cast<int>(ai),
                    static_cast<int>(type));
    return nullptr;
}

PlatformBase* GameObjectFactory::createPlatformObject(PlatformType type, PlatformAIType ai) {
    const PlatformKind* kind = KindTable::platform(ai);
    if (PlatformBase* platform = kind && kind->create ? kind->create(type) : nullptr) {
        platform->setMyPlatformAIType(ai);
        return platform;
    }
    if (kind) engine::log("factory: %s (%d) is not built yet; platform skipped", kind->name, static_cast<int>(ai));
    else engine::log("factory: unknown platform AI type %d; platform skipped", static_cast<int>(ai));
    return nullptr;
}

Pitfall* GameObjectFactory::createPitfallObject(PitfallType type) {
    const TrapKind* kind = KindTable::trap(type);
    // Here one code both picks the row and is handed to the builder, so a class can serve several
    // types.
    if (kind && kind->create) return kind->create(type);
    if (kind) engine::log("factory: %s (%d) is not built yet; trap skipped", kind->name, static_cast<int>(type));
    else engine::log("factory: unknown trap type %d; trap skipped", static_cast<int>(type));
    return nullptr;
}

Propers* GameObjectFactory::createPropersObject(PropersType type) { return Propers::createWithType(type); }

ProjectileBase* GameObjectFactory::createProjectileObject(ProjectileType type) {
    const ProjectileKind* kind = KindTable::projectile(type);
    if (kind && kind->create) return kind->create(type);
    if (kind) engine::log("factory: %s (%d) is not built yet; shot skipped", kind->name, static_cast<int>(type));
    else engine::log("factory: unknown projectile type %d; shot skipped", static_cast<int>(type));
    return nullptr;
}
