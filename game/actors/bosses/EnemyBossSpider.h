// The spider: paces its arena after the hero and shoots aimed shots at him that fly through the
// tiles; after every two shots, once its pause has passed, it either throws out two to four small
// exploding robots (never more than ten of them alive at once) or rushes to one end of its arena,
// across to the other and back to where it started, at four times its speed.
#pragma once
#include "game/actors/bosses/PacingBoss.h"

class EnemyBossSpider : public PacingBoss {
public:
    static constexpr int kSummonCap = 10;    // robots alive at once
    static constexpr float kRushFactor = 4;  // speed and animation
    static constexpr int kThrowChance = 70;  // percent of skills that throw robots, below the cap

    bool isRushing = false;
    engine::Vec2 rushStart;  // where the rush began
    int rushBounces = 0;     // ends of the arena touched in this rush

    static EnemyBossSpider* create(BaseArmatureType type);
    using EnemyBase::init;
    bool init(BaseArmatureType type) { return initEnemyBossSpider(type); }
    bool initEnemyBossSpider(BaseArmatureType type);

    void updatePos(float dt) override;
    void ai(float dt) override;
    void dead() override;
    void skillRushAni();
    void skillCreateEnemiesAni();
    void createEnemies(int n);

protected:
    const char* kindName() const override { return "EnemyBossSpider"; }
    bool needsSkillBox() const override { return true; }

private:
    void rush(float dt);
};
