// Homes in on the hero through the air, ignoring tiles, from anywhere in the level.
#pragma once
#include "game/actors/EnemyBase.h"

class EnemyFlyAndFollow : public EnemyBase {
public:
    static EnemyFlyAndFollow* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    void updatePos(float dt) override;
    void attack() override {}
};
