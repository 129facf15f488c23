#include "game/actors/EnemyRush.h"

#include "game/actors/HeroTuning.h"

namespace {
// It falls as the hero does.
using HeroTuning::kGravity;
using HeroTuning::kMaxFallSpeed;
}  // namespace

EnemyRush* EnemyRush::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyRush>(type); }

bool EnemyRush::init(BaseArmatureType type) { return initEnemy(type); }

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

void EnemyRush::afterTileCollision(bool subStepped) {
    if (!subStepped && velocity.x == 0) hp = 0;
}
