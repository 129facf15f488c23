// The ogre chieftain: paces its arena after the hero and strikes him when he is in reach; after
// two strikes, once its pause has passed again, it plays its "skill" and on the skill's frame
// leaps at the hero, at most 300 points, never out of its arena.
#pragma once
#include "game/actors/bosses/PacingBoss.h"

class EnemyBossOrc : public PacingBoss {
public:
    static constexpr float kLeapSeconds = 0.67f;
    static constexpr float kLongestLeap = 300;  // points

    static EnemyBossOrc* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);

    void updatePos(float dt) override;
    void ai(float dt) override;
    void dead() override;
    void skillJumpAttackAni();
    void jumpAttack();

protected:
    const char* kindName() const override { return "EnemyBossOrc"; }
};
