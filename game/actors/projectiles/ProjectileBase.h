// The base of every shot: a sprite that the level builds through the factory, places at the
// shooter's muzzle, turns along its velocity and steps once per frame. Shots only ever hurt the
// hero. A shot never takes itself out of the level's list: it marks itself dead and the level's
// clearing pass calls destroy.
//
// The two kinds: ProjectileLine (a plain sprite bullet) and ProjectileLineSpine (a skeleton
// missile that can lob, come back or explode).
#pragma once
#include "engine/base/Types.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameTypes.h"

class LevelServices;
class Hero;

class ProjectileBase : public engine::Sprite {
public:
    // The facing of a shot that flies neither along an axis: the sprite is turned to its velocity.
    static constexpr int kSlanted = 255;

    int myDirection = Direction_Left;  // a DirectionType, or kSlanted
    int ATTACK = 1;                    // damage of a direct hit
    bool isThrough = false;            // flies through solid tiles
    bool isDead = false;               // finished: the level removes it
    LevelServices* gameContent = nullptr;
    ProjectileType myProjectileType = Projectile_Bullet;
    BaseArmatureType shooterType = E_Robot;  // who fired it; set by the level

    using engine::Sprite::init;
    // The look of the sprite bullets (type 1's looping frames); every type records its kind.
    virtual bool initProjectile(ProjectileType type);
    virtual void ai(float dt) = 0;
    virtual int getMyDirection() { return myDirection; }
    virtual void setMyDirection(int dir) { myDirection = dir; }
    virtual int getATTACK() { return ATTACK; }
    virtual void setATTACK(int attack) { ATTACK = attack; }
    virtual engine::Vec2 getSpeed() { return engine::Vec2(); }
    virtual void setSpeed(const engine::Vec2&) {}
    virtual void setGameContent(LevelServices* level) { gameContent = level; }
    virtual ProjectileType getMyProjectileType() { return myProjectileType; }
    virtual void setMyProjectileType(ProjectileType type) { myProjectileType = type; }

    // Chooses the facing from the velocity: along an axis it flips or turns by a right angle,
    // otherwise it turns the sprite to the velocity (the art points right).
    void setRot();
    void faceTo(int dir);
    // The hit spark at the shot's leading edge, or at `point`.
    void showExplore();
    void showExplore(const engine::Vec2& point);
    // A boss whose shot has just killed the hero counts it.
    void checkKillHero();
    // Removal from the parent; the level calls it when it clears finished shots.
    virtual void destroy() { removeFromParentAndCleanup(true); }

protected:
    Hero* hero() const;
    // Outside the map by more than half the sprite's size (false without a map).
    bool isOutOfMap() const;
    // The solid-tile test of the level's map (false without a map).
    bool hitsTile();
    // Hurts the hero by `damage` unless it is invincible, counting a boss kill.
    void hurtHero(int damage);
    // The sprite looks of the bullets, and the fade-in every shot starts with (the level adds
    // shots fully transparent).
    void fadeIn(float seconds);
};

// The centre of the overlap of two rectangles (the hit point of a shot).
engine::Vec2 overlapCentre(const engine::Rect& a, const engine::Rect& b);
