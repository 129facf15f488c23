/*
 * Moves straight at the hero inside ai, so updatePos needs no steering or velocity of its own.
 */
#include "game/actors/EnemyFlyAndFollow.h"

#include <cmath>

#include "game/actors/Hero.h"

EnemyFlyAndFollow* EnemyFlyAndFollow::create(BaseArmatureType type) {
    return engine::createAutoreleased<EnemyFlyAndFollow>(type);
}

bool EnemyFlyAndFollow::init(BaseArmatureType type) { return initEnemy(type, type == Air_Robot); }

void EnemyFlyAndFollow::ai(float dt) {
    EnemyBase::ai(dt);
    Hero* h = hero();
    if (!h) return;
    const engine::Vec2 to = h->getPosition() - getPosition();
    const float len = std::sqrt(to.x * to.x + to.y * to.y);
    // Dividing by the distance makes the step baseSpeed.x * dt long in any direction; the check
    // avoids dividing by zero on the hero's exact spot.
    if (len > 0) setPosition(getPosition() + to * (baseSpeed.x * dt / len));
    faceTo(getPositionX() >= h->getPositionX() + 10 ? Direction_Left : Direction_Right);
}

void EnemyFlyAndFollow::updatePos(float dt) { ai(dt); }
