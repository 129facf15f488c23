// Type 56 ("New_Fire"): a flame jet on a fixed cycle from the level's start, burning from its start
// moment for its burn time in every cycle. Jets with the same three times burn and stop together,
// wherever the hero is; a cycle length of zero keeps the jet idle.
#pragma once
#include "game/core/Pitfall.h"

namespace engine {
class Sprite;
class Action;
}  // namespace engine

class FireControlPitfall : public Pitfall {
public:
    engine::Sprite* fireSprite = nullptr;  // the flame, in the object layer
    engine::Sprite* baseSprite = nullptr;  // "fire_base.png", child (z 1, tag 100)
    DirectionType direction = Direction_Up;
    float attackPoint = 0, attackTime = 0, loopTime = 0;  // seconds, from the map
    bool isIdleShown = false;
    bool isBurningShown = false;
    float loopTimer = 0;

    static FireControlPitfall* createWithType(PitfallType type);
    bool init() override { return Node::init(); }
    bool initPitfall(PitfallType type);

    void setGameContent(LevelServices* layer) override;
    void ai(float dt) override;

    // Sets the cycle; a time that is no number is taken as 0 (one line says so).
    void setTimes(float point, float burn, float loop);
    engine::Action* getFireAni();
    void resetRot();
    void attack();
    void idle();

    static constexpr int kBaseTag = 100;
};
