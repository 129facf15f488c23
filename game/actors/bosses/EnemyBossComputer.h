// The station computer: it rides a lift up and down the shaft of its three-floor hall. While the
// lift stands it fires a missile at the hero whenever he is within reach and its pause has passed,
// and calls in waves of guards on a fixed timetable, two at a time, one at each end of a floor.
// After every third attack the lift travels to the next floor (1, 2, 3, then straight back down to
// 1) at 120 points per second, carrying the hero if he stands on it. The lift is one of the map's
// platforms (the first of look Platform_Type_2), taken over and disabled so that its own step does
// nothing; when the computer is gone the lift stays where it stopped.
//
// Only its attacks leave it open to the hero's swing (its row of the table of kinds says so).
#pragma once
#include "engine/base/Ref.h"
#include "game/actors/bosses/BossBase.h"

class PlatformBase;

class EnemyBossComputer : public BossBase {
public:
    static constexpr float kLiftSpeed = 120;  // points per second
    static constexpr int kWaveRows = 12;
    // Seconds of standing after which each row of the wave table comes due.
    static const int times[kWaveRows];
    // The lift's floors as tiles (column, row from the top); it stops 5 points below the tile's
    // bottom-left corner.
    static const engine::Vec2 kFloors[3];

    int attackCount = 0;  // attacks finished since the lift last moved
    bool isPlatformMoving = false;
    int platformLevel = 1;                  // floor the lift is at or travelling to
    engine::RefPtr<PlatformBase> platform;  // the lift; the level's platform list owns it too
    float platformStep = 0;                 // the lift's vertical move in this frame
    float platformTargetY = 0;
    float spawnTimer = 0;  // seconds the lift has stood since it last stopped
    int spawnIndex = 0;    // next row of the wave table

    static EnemyBossComputer* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type) { return initEnemyBossComputer(type); }
    bool initEnemyBossComputer(BaseArmatureType type);

    void updatePos(float dt) override;
    void ai(float dt) override;
    void dead() override;
    void destroy() {}
    void createMissiles() override;
    PlatformBase* getPlatform();
    void platformMove();
    // Runs the row of the wave table that has come due, if any.
    void addEnemy(float dt);
    void createEnemy(const char* name, BaseArmatureType type, GameObjectAIType ai, const engine::Vec2& tileA,
                     const engine::Vec2& tileB);

protected:
    const char* kindName() const override { return "EnemyBossComputer"; }
    bool needsSkillBox() const override { return true; }
    void onAttackEnded() override;
    void onAnimationEnded(const std::string& name) override;

private:
    bool liftLooked = false;  // the map has been searched for the lift
    // The point of a tile of the map, false (with one log line) when the tile is outside it.
    bool tilePosition(const engine::Vec2& tile, const char* what, engine::Vec2& out);
    void runWave(int row);
    void attackFinished();
};
