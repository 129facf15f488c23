// What the hero's movement looks and sounds like beyond his own animation: a puff of dust and a
// short squash when he lands, a puff behind him when he turns at speed, a fading trail behind the
// second jump, and the landing thud. It watches the hero once a frame after the simulation has
// moved him and changes nothing of his: the squash is a draw transform on his skeleton, the puffs
// hang on the map, and their scatter comes from a random source of its own.
#pragma once
#include "engine/base/Random.h"
#include "engine/base/Types.h"

class GameLayer;
class Hero;

class MotionDust {
public:
    static constexpr float kSquashSeconds = 0.14f;
    static constexpr int kMinAirFrames = 8;  // a shorter hop lands without dust
    static constexpr const char* kLandSound = "zhujiao_land.wav";

    explicit MotionDust(GameLayer& level) : level_(level) {}
    MotionDust(const MotionDust&) = delete;
    MotionDust& operator=(const MotionDust&) = delete;

    void step(float dt);
    int puffsMade() const { return puffs_; }
    // The squash drawn this frame: 1 when none, below 1 while he is pressed flat.
    float squashY() const { return squashY_; }

private:
    void puff(const engine::Vec2& at, float dx, float size);

    GameLayer& level_;
    engine::RandomSource random_{0xd057ull};
    bool seen_ = false;
    bool wasStanding_ = true;
    bool wasFacingLeft_ = false;
    int airFrames_ = 0;
    float fallSpeed_ = 0;
    int secondJump_ = 0;
    float squashLeft_ = 0, squashDepth_ = 0, squashY_ = 1;
    float trailLeft_ = 0;
    int trailTick_ = 0;
    int puffs_ = 0;
};
