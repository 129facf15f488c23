// A skeleton missile: the flying drone's aimed bomb (2), the bomb man's lobbed bomb (3), the
// computer boss's missile (4) and the sneak attacker's boomerang star (5). It flies on its "idle"
// animation; on the hero or a solid tile it explodes in place ("attack", whose "event_attack"
// frame hurts whatever stands in the blast box) and is dead when the explosion has played. The
// boomerang instead vanishes on impact, turns back after `returnRange` points and is gone once
// it is home again; it is the one shot the hero's swing can knock out of the air.
#pragma once
#include "game/actors/projectiles/ProjectileBase.h"

namespace engine {
class SkeletonAnimation;
}

class ProjectileLineSpine : public ProjectileBase {
public:
    static constexpr float kReturnRange = 600;

    engine::Vec2 speed;
    engine::SkeletonAnimation* skeleton = nullptr;  // child; owned by the tree
    engine::Vec2 startPos;                          // where the level handed it over
    float returnRange = kReturnRange;
    bool isReturning = false;
    CurrentFrameType currentFrameType = Frame_None;
    engine::Rect bodyRect;    // relative to the position
    engine::Rect attackRect;  // relative to the position; the lobbed bomb's blast only
    bool isExploding = false;
    // The lobbed bomb's path y = a x^2 + b x + c in map points. Doubles: map x runs to thousands
    // of points, and the three terms nearly cancel.
    double a = 0, b = 0, c = 0;

    // The skeleton files of each missile type (null outside 2..5).
    struct Files {
        const char* json = nullptr;
        const char* atlas = nullptr;
    };
    static Files filesFor(ProjectileType type);

    static ProjectileLineSpine* createWithType(ProjectileType type);
    using ProjectileBase::init;
    bool init(ProjectileType type) { return engine::Sprite::init() && initProjectile(type); }

    bool initProjectile(ProjectileType type) override;
    void ai(float dt) override;
    engine::Vec2 getSpeed() override { return speed; }
    void setSpeed(const engine::Vec2& v) override { speed = v; }
    void setGameContent(LevelServices* level) override;
    virtual CurrentFrameType getCurrentFrameType() { return currentFrameType; }
    virtual void setCurrentFrameType(CurrentFrameType t) { currentFrameType = t; }

    void attack();  // explode where it is
    void idle();    // the flight loop
    // "Body_Box" or "Attack_Box" moved to the position (not mirrored); the zero rectangle for any
    // other name.
    engine::Rect getBodyRect(const std::string& name) const;

private:
    void initListeners();
    // The parabola through the thrower, a point half the distance behind it and below it, and the
    // hero's feet; the bomb reaches the hero's x after one second.
    void computeLob();
    // Moves by type; false when the boomerang is home and the update stops.
    bool fly(float dt);
};
