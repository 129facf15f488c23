// Patrols between its two points and shoots a bullet ahead when the hero stands in front of it
// within range; it stands still while the shot plays.
#pragma once
#include "game/actors/EnemyAttackBase.h"

class EnemyPatrolAndFarAttack : public EnemyAttackBase {
public:
    static EnemyPatrolAndFarAttack* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    void createMissiles() override;

protected:
    const char* kindName() const override { return "EnemyPatrolAndFarAttack"; }
    // Its skeleton's sounds are not played.
    bool playsSounds() const override { return false; }
};
