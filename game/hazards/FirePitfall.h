// Two traps on their own clock, alternating an idle phase and an attack phase of lengths from the
// map, the idle phase first: type 1 ("H_Thorns"), spikes that stand out from the start, hurt only
// in the attack phase and go back in at its end; type 3 ("Fire"), a flame jet that burns through
// the attack phase. Both always run, wherever the hero is.
//
// The trap is turned by its direction (the jet's base sits in the trap node; the flame is a sprite
// of its own in the object layer, turned and placed with the trap).
#pragma once
#include "game/core/Pitfall.h"

namespace engine {
class Sprite;
class Action;
}  // namespace engine

class FirePitfall : public Pitfall {
public:
    engine::Sprite* fireSprite = nullptr;  // type 3: the flame, in the object layer
    engine::Sprite* baseSprite = nullptr;  // type 3: "fire_base.png", child (z 1, tag 100)
    DirectionType direction = Direction_Up;
    float idleTime = 0, attackTime = 0;  // seconds, from the map
    float idleTimer = 0, attackTimer = 0;
    bool isIdle = true;
    bool isAttacking = false;
    engine::Sprite* thornSprite = nullptr;  // type 1: the spikes, child

    static FirePitfall* createWithType(PitfallType type);
    bool init() override { return Node::init(); }
    bool initPitfall(PitfallType type);

    void setGameContent(LevelServices* layer) override;
    void ai(float dt) override;

    // Sets the two phase lengths; a length that is no number is taken as 0 (one line says so).
    void setTimes(float idle, float attack);
    // The flame's animation: frames 1..5 once, then 3..5 looping.
    engine::Action* getFireAni();
    // Turns the trap to its direction; a flame jet also moves its base into the tile and takes
    // the flame along.
    void resetRot();
    void attack();
    void idle();

    static constexpr int kBaseTag = 100;
};
