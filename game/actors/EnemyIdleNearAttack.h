// Stands, or lies hidden, and strikes whatever comes near. The sneak attacker and the storm cloud
// start invisible and show themselves ("walk" with its "event_exist") when the hero comes within
// range in both axes; the sneak attacker then throws its boomerang star, the others strike with
// their "Attack_Box". The buried mine goes off when the hero steps on it and is gone after its one
// blast, without a burst or coins.
#pragma once
#include "game/actors/EnemyAttackBase.h"

class EnemyIdleNearAttack : public EnemyAttackBase {
public:
    bool isRevealed = false;  // a hidden one has shown itself

    static EnemyIdleNearAttack* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);
    void ai(float dt) override;
    // Shows a hidden enemy: its marker in the map reacts, and the "walk" entrance plays.
    void exist();

protected:
    const char* kindName() const override { return "EnemyIdleNearAttack"; }
    void onEvent(const std::string& name) override;
    void onAnimationEnded(const std::string& name) override;

private:
    bool hides() const;
};
