#include "game/actors/EnemyPatrol.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/core/KindTable.h"

EnemyPatrol* EnemyPatrol::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyPatrol>(type); }

bool EnemyPatrol::init(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    initListener();
    // A kind that scurries (its row's walk pace, the mouse's) plays its walk cycle faster than drawn.
    const ArmatureKind* kind = KindTable::armature(type);
    if (kind && kind->walkPace != 1 && skeleton) skeleton->setTimeScale(kind->walkPace);
    return true;
}

void EnemyPatrol::ai(float dt) {
    EnemyBase::ai(dt);
    moveAction();
}
