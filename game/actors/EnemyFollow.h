// Walks after the hero, but never beyond its patrol range; stands still when it is level with the
// hero (within a few points).
#pragma once
#include "game/actors/EnemyBase.h"

class EnemyFollow : public EnemyBase {
public:
    static EnemyFollow* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    void updatePos(float dt) override;
    void attack() override {}
};
