// The winged monster: sleeps until it first shares the screen with the hero, then flies straight
// at him, and once within reach rises or sinks to his height and strikes whenever its pause has
// passed. Its kill does not count as a boss's.
#pragma once
#include "game/actors/bosses/BossBase.h"

class EnemyBossMonster : public BossBase {
public:
    static constexpr float kStrikeHeight = 100;  // points the hero may stand above its centre

    bool isActivated = false;  // it has shared the screen with the hero

    static EnemyBossMonster* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);

    void updatePos(float dt) override;
    void ai(float dt) override;

protected:
    const char* kindName() const override { return "EnemyBossMonster"; }
    void onAnimationEnded(const std::string& name) override;

private:
    void faceHeroInFlight();
};
