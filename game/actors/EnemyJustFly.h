// Flies straight across in its direction and vanishes quietly once it has left the map.
#pragma once
#include "game/actors/EnemyBase.h"

class EnemyJustFly : public EnemyBase {
public:
    static EnemyJustFly* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    void updatePos(float dt) override;
    void attack() override {}

    bool isStarted = false;
};
