// What a blow looks like: the struck actor flashes white, sparks fly from it (more and faster the
// harder the blow), and the picture kicks when the hero is hurt, when a blast goes off near him,
// on every blow that lands on a boss, and hardest when a boss dies. Pictures only; the sparks draw
// their directions from a random source of their own.
#pragma once
#include "engine/base/Random.h"
#include "engine/base/Types.h"
#include "game/level/CameraKick.h"

class BaseArmature;
class GameLayer;

class HitFeedback {
public:
    static constexpr float kFlashSeconds = 0.12f;
    static constexpr float kHeroFlashSeconds = 0.3f;
    static constexpr float kBlastReach = 360;  // points from the hero within which a blast kicks

    explicit HitFeedback(GameLayer& level) : level_(level) {}
    HitFeedback(const HitFeedback&) = delete;
    HitFeedback& operator=(const HitFeedback&) = delete;

    void onHit(BaseArmature* actor, int damage);
    void onBlast(const engine::Vec2& position);
    void onBossDied();
    // Once a frame, after the camera has moved: the kick's offset onto the map's drawing.
    void step(float dt);

    CameraKick kick;

private:
    void sparks(const engine::Vec2& at, int damage, const engine::Color3B& colour);

    GameLayer& level_;
    engine::RandomSource random_{0x5ba4c5ull};
};
