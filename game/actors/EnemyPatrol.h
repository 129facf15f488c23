// Walks to and fro between its two patrol points and hurts by contact.
#pragma once
#include "game/actors/EnemyBase.h"

class EnemyPatrol : public EnemyBase {
public:
    static EnemyPatrol* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    void attack() override {}
};
