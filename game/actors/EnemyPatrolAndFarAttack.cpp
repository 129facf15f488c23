/*
 * Each step asks beginShooterStep whether to go on, starts an attack when the pause, the
 * horizontal distance and the facing all allow it, and then patrols; createMissiles supplies the
 * single straight shot.
 */
#include "game/actors/EnemyPatrolAndFarAttack.h"

#include <cmath>

EnemyPatrolAndFarAttack* EnemyPatrolAndFarAttack::create(BaseArmatureType type) {
    return engine::createAutoreleased<EnemyPatrolAndFarAttack>(type);
}

bool EnemyPatrolAndFarAttack::init(BaseArmatureType type) { return initEnemy(type); }

void EnemyPatrolAndFarAttack::ai(float dt) {
    if (!beginShooterStep(dt)) return;  // no patrol turn on the frame of the shot either
    if (attackTimer >= attackInterval && std::fabs(heroOffset().x) < attackRange && isHeroInFront()) attack();
    moveAction();
}

void EnemyPatrolAndFarAttack::createMissiles() { shoot(Projectile_Bullet, muzzle(), straightShotSpeed(), false); }
