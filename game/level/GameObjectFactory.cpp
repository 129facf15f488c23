#include "game/level/GameObjectFactory.h"

#include <cstdio>

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "engine/resource/SpriteFrameCache.h"
#include "game/actors/EnemyFlyAndFollow.h"
#include "game/actors/EnemyFollow.h"
#include "game/actors/EnemyIdle.h"
#include "game/actors/EnemyJustFly.h"
#include "game/actors/EnemyPatrol.h"
#include "game/actors/EnemyRush.h"
#include "game/actors/Hero.h"
#include "game/actors/Propers.h"
#include "game/hazards/CommonPitfall.h"
#include "game/hazards/TwoKeyPitfall.h"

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

namespace {
// Names of the kinds not built yet, for the one line that says an object was skipped; null for a
// code that names no kind at all (a map typo), which that line calls unknown instead.
const char* aiName(int ai) {
    static const char* const names[] = {
        "Hero_Ai", "Enemy_Ai_Idle", "Enemy_Ai_Patrol", "Enemy_Ai_Idle_Far_Attack", "Enemy_Ai_Patrol_And_Far_Attack",
        "Enemy_Ai_Idle_Near_Attack", "Enemy_Ai_Patrol_And_Near_Attack", "Enemy_Ai_Just_Fly", "Enemy_Ai_Fly_And_Follow",
        "Enemy_Ai_Fly_And_Follow_Far_Attack", "Enemy_Ai_Rush", "Enemy_Ai_Boss1", "Enemy_Ai_Boss_Spider",
        "Enemy_Ai_Follow", "Enemy_Ai_Boss_Orc", "Enemy_Ai_Boss_Monster", "Enemy_Ai_Boss_Computer"};
    return ai >= -1 && ai <= 15 ? names[ai + 1] : nullptr;
}
const char* platformAiName(int ai) {
    static const char* const names[] = {"Platform_Ai_Normal", "Platform_Ai_Left_And_Right", "Platform_Ai_Up_And_Down",
                                        "Platform_Ai_Normal_And_Break", "Platform_Ai_Round_Move",
                                        "Platform_Ai_Control_Left_And_Right", "Platform_Ai_Control_Up_And_Down"};
    return ai >= 0 && ai <= 6 ? names[ai] : nullptr;
}
const char* trapName(int type) {
    switch (type) {
    case H_Thorns: return "H_Thorns";
    case Fire: return "Fire";
    case Laser: return "Laser";
    case New_Fire: return "New_Fire";
    default: return nullptr;
    }
}
}  // namespace

// The builders below are filled in as the actor, trap, platform and projectile classes arrive; a
// kind without its class yet builds nothing and is named once per request.
BaseArmature* GameObjectFactory::createArmatureObject(BaseArmatureType type, GameObjectAIType ai) {
    BaseArmature* actor = nullptr;
    switch (ai) {
    case Hero_Ai: actor = Hero::create(type); break;
    case Enemy_Ai_Idle: actor = EnemyIdle::create(type); break;
    case Enemy_Ai_Patrol: actor = EnemyPatrol::create(type); break;
    case Enemy_Ai_Just_Fly: actor = EnemyJustFly::create(type); break;
    case Enemy_Ai_Fly_And_Follow: actor = EnemyFlyAndFollow::create(type); break;
    case Enemy_Ai_Rush: actor = EnemyRush::create(type); break;
    case Enemy_Ai_Follow: actor = EnemyFollow::create(type); break;
    default: break;
    }
    if (actor) {
        actor->setMyGameObjectAIType(ai);
        return actor;
    }
    if (const char* name = aiName(ai))
        engine::log("factory: %s (%d) is not built yet; actor of armature type %d skipped", name, static_cast<int>(ai),
                    static_cast<int>(type));
    else
        engine::log("factory: unknown AI type %d; actor of armature type %d skipped", static_cast<int>(ai),
                    static_cast<int>(type));
    return nullptr;
}

PlatformBase* GameObjectFactory::createPlatformObject(PlatformType type, PlatformAIType ai) {
    if (const char* name = platformAiName(ai))
        engine::log("factory: %s (%d) is not built yet; platform skipped", name, static_cast<int>(ai));
    else
        engine::log("factory: unknown platform AI type %d; platform skipped", static_cast<int>(ai));
    return nullptr;
}

Pitfall* GameObjectFactory::createPitfallObject(PitfallType type) {
    switch (type) {
    case Ground_Thorns:
    case Gas:
    case Ground_Thorns_2:
    case Bounce:
    case Water:
    case Born:
    case Pass:
    case Rotator:
    case HiddenArea:
    case Death:
    case Break_Box1:
    case Break_Box2:
    case Break_Box3:
    case Break_Box4:
    case Destroy_All_Box:
    case Light:
    case Indicator:
    case Hidden_Enemy:
    case Indicator_Death:
    case Record_Point:
    case GoldChest: return CommonPitfall::createWithType(type);
    case TwoKey: return TwoKeyPitfall::createWithType(type);
    default: break;
    }
    if (const char* name = trapName(type))
        engine::log("factory: %s (%d) is not built yet; trap skipped", name, static_cast<int>(type));
    else
        engine::log("factory: unknown trap type %d; trap skipped", static_cast<int>(type));
    return nullptr;
}

Propers* GameObjectFactory::createPropersObject(PropersType type) { return Propers::createWithType(type); }

ProjectileBase* GameObjectFactory::createProjectileObject(ProjectileType type) {
    engine::log("factory: projectile type %d is not built yet; shot skipped", static_cast<int>(type));
    return nullptr;
}
