// A sprite bullet that flies straight: the plain bullet of the shooting enemies and the spider's
// pulsing orb. It dies on the hero, on a solid tile (unless it flies through) or outside the map,
// with a spark at the point of impact.
#pragma once
#include "game/actors/projectiles/ProjectileBase.h"

class ProjectileLine : public ProjectileBase {
public:
    engine::Vec2 speed;  // points per second

    static ProjectileLine* createWithType(ProjectileType type);
    using ProjectileBase::init;
    bool init(ProjectileType type) { return engine::Sprite::init() && initProjectile(type); }

    void ai(float dt) override;
    engine::Vec2 getSpeed() override { return speed; }
    void setSpeed(const engine::Vec2& v) override { speed = v; }
};
