#include "game/actors/EnemyIdle.h"

EnemyIdle* EnemyIdle::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyIdle>(type); }

bool EnemyIdle::init(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    isMoveLeft = isMoveRight = false;
    initListener();
    idle();
    return true;
}

void EnemyIdle::ai(float dt) { EnemyBase::ai(dt); }
