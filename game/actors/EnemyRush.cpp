#include "game/actors/EnemyRush.h"

namespace {
constexpr float kGravity = 2000;
constexpr float kMaxFallSpeed = 1500;
}  // namespace

EnemyRush* EnemyRush::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyRush>(type); }

bool EnemyRush::init(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    isMoveLeft = isMoveRight = false;
    initListener();
    idle();
    return true;
}

void EnemyRush::ai(float dt) {
    EnemyBase::ai(dt);
    velocity.y += -kGravity * dt;
    if (getMyDirection() == Direction_Left) velocity.x = -baseSpeed.x;
    else if (getMyDirection() == Direction_Right) velocity.x = baseSpeed.x;
    if (velocity.y < -kMaxFallSpeed) velocity.y = -kMaxFallSpeed;
    lastPosition = getPosition();
    nextPosition = getPosition() + velocity * dt;
}

// The level moves it: tile collision turns nextPosition into the new position.
void EnemyRush::updatePos(float dt) { ai(dt); }
