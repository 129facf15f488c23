// The laser guardian: walks after the hero and strikes him when he is in reach; every 10 s it
// plays its "skill" and, on the skill's frame, sweeps a laser beam from its muzzle: from 60 degrees
// below the horizontal in front of it up to 60 degrees above, in one second, hurting the hero
// wherever the beam crosses his vertical centre line. The beam hangs on the tile map over every
// layer and goes with the boss if it dies mid-sweep.
#pragma once
#include "engine/base/Ref.h"
#include "game/actors/bosses/BossBase.h"

namespace engine {
class Sprite;
}

class EnemyBoss1 : public BossBase {
public:
    static constexpr float kSkillEvery = 10;     // seconds between the ends of two sweeps
    static constexpr float kLaserLength = 1304;  // points
    static constexpr float kLaserSeconds = 1;
    static constexpr float kLaserTurnRate = 120;  // degrees per second

    float skillTimer = 0;                  // seconds since the last sweep ended
    engine::RefPtr<engine::Sprite> laser;  // the beam while it sweeps, on the tile map
    engine::Vec2 laserEnd;                 // far end of the beam
    float laserTime = 0;                   // seconds since the beam appeared
    float laserSpeed = 0;                  // degrees per second: -120 facing right, +120 facing left

    static EnemyBoss1* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type);

    void updatePos(float dt) override;
    void ai(float dt) override;
    void dead() override;
    void skill1Ani();
    void startJiguang();
    // Takes the beam off the map, if one is sweeping.
    void destroy();

protected:
    const char* kindName() const override { return "EnemyBoss1"; }
    void onEvent(const std::string& name) override;
    void onAnimationEnded(const std::string& name) override;

private:
    void sweep(float dt);
};
