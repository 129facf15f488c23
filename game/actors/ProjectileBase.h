// The base of every shot. The projectile kinds come with the shooting enemies; the level scene
// already keeps, steps and clears them through this interface.
#pragma once
#include "engine/scene/Sprite.h"
#include "game/level/GameTypes.h"

class LevelServices;

class ProjectileBase : public engine::Sprite {
public:
    virtual void ai(float dt) = 0;
    virtual void setGameContent(LevelServices* layer) { gameContent = layer; }
    virtual void setSpeed(const engine::Vec2& v) { speed = v; }
    virtual void setRot() {}
    // Removal from the parent; the level calls it when it clears finished shots.
    virtual void destroy() { removeFromParentAndCleanup(true); }

    ProjectileType myProjectileType = Projectile_Bullet;
    BaseArmatureType shooterType = E_Robot;
    bool isThrough = false;
    bool isDead = false;
    LevelServices* gameContent = nullptr;
    engine::Vec2 speed;
};
