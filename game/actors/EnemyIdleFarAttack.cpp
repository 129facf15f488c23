#include "game/actors/EnemyIdleFarAttack.h"

#include <cmath>

namespace {
// The bomb man throws only at a hero on about his own floor.
constexpr float kBombReachY = 128;
// The bomb leaves slower than a bullet; it works out its own flight to land on the hero.
constexpr float kBombSpeedFactor = 0.6f;
}  // namespace

EnemyIdleFarAttack* EnemyIdleFarAttack::create(BaseArmatureType type) {
    return engine::createAutoreleased<EnemyIdleFarAttack>(type);
}

bool EnemyIdleFarAttack::init(BaseArmatureType type) { return initEnemy(type); }

void EnemyIdleFarAttack::ai(float dt) {
    if (!beginShooterStep(dt)) return;
    const engine::Vec2 d = heroOffset();
    if (attackTimer < attackInterval || std::fabs(d.x) >= attackRange) return;
    if (getMyBaseArmatureType() == Bomb_Man && std::fabs(d.y) >= kBombReachY) return;
    faceHero();
    attack();
}

void EnemyIdleFarAttack::createMissiles() {
    if (getMyBaseArmatureType() == Bomb_Man)
        shoot(Projectile_Bomb_Man_Bomb, muzzle(), straightShotSpeed() * kBombSpeedFactor, false);
    else shoot(Projectile_Bullet, muzzle(), straightShotSpeed(), false);
}
