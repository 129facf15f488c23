// Stands and shoots: a bullet at the hero when it comes within range along x, or, for the bomb
// man, a bomb lobbed onto the hero's feet when it is also less than 128 points above or below.
#pragma once
#include "game/actors/EnemyAttackBase.h"

class EnemyIdleFarAttack : public EnemyAttackBase {
public:
    static EnemyIdleFarAttack* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    void createMissiles() override;

protected:
    const char* kindName() const override { return "EnemyIdleFarAttack"; }
};
