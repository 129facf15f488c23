// Patrols and stops to fight: while the hero stands in front of it within range it stands still
// and strikes with its "Attack_Box" whenever the pause has passed, then walks on when the hero
// leaves. The exploding robot walks from the start and is gone after its one blast, without a
// burst or coins. A boss can hold one still (`isActive` false) while it is thrown about.
#pragma once
#include "game/actors/EnemyAttackBase.h"

class EnemyPatrolAndNearAttack : public EnemyAttackBase {
public:
    bool isActive = true;  // while false it thinks but does not move

    static EnemyPatrolAndNearAttack* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    void updatePos(float dt) override;

protected:
    const char* kindName() const override { return "EnemyPatrolAndNearAttack"; }
};
