// Runs in one direction under gravity until a wall stops it; the level runs it through the tiles
// (its kind's row says so) and it dies when it has stopped. The hero's swing cannot hit it.
#pragma once
#include "game/actors/EnemyBase.h"

class EnemyRush : public EnemyBase {
public:
    static EnemyRush* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    void updatePos(float dt) override;
    void attack() override {}
    void move() override {}
    // Stopped against a wall after an unsplit pass: it dies.
    void afterTileCollision(bool subStepped) override;
};
