// Stands still where the map put it and hurts by contact.
#pragma once
#include "game/actors/EnemyBase.h"

class EnemyIdle : public EnemyBase {
public:
    static EnemyIdle* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    void attack() override {}
    void move() override {}
};
