// Hovers after the hero and drops bombs on it: within a screen's width it closes in through the
// air; within range it keeps 96 to 192 points above the hero and, once high enough and rested,
// drops a bomb aimed at the hero's centre that flies through walls. Farther away it waits.
#pragma once
#include "game/actors/EnemyAttackBase.h"

class EnemyFlyAndFollowFarAttack : public EnemyAttackBase {
public:
    static EnemyFlyAndFollowFarAttack* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    void updatePos(float dt) override { ai(dt); }
    void createMissiles() override;

protected:
    const char* kindName() const override { return "EnemyFlyAndFollowFarAttack"; }

private:
    void faceHeroInFlight();
};
