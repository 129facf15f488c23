#include "game/actors/EnemyPatrol.h"

#include "engine/skeleton/SkeletonAnimation.h"

EnemyPatrol* EnemyPatrol::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyPatrol>(type); }

bool EnemyPatrol::init(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    initListener();
    // The mouse scurries: its walk cycle plays faster than drawn.
    if (type == Mouse && skeleton) skeleton->setTimeScale(1.5f);
    return true;
}

void EnemyPatrol::ai(float dt) {
    EnemyBase::ai(dt);
    moveAction();
}
