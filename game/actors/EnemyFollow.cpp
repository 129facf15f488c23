/*
 * Picks flags and speed from the hero's x in ai, then steers on them, so a step follows the
 * current choice.
 */
#include "game/actors/EnemyFollow.h"

#include "game/actors/Hero.h"

EnemyFollow* EnemyFollow::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyFollow>(type); }

bool EnemyFollow::init(BaseArmatureType type) { return initEnemy(type); }

void EnemyFollow::ai(float dt) {
    EnemyBase::ai(dt);
    if (Hero* h = hero()) followHero(*h);
}

void EnemyFollow::updatePos(float dt) {
    ai(dt);
    steerWithinRange(dt);
    setPosition(nextPosition);
}
