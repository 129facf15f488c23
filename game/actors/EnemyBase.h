// The base of every enemy and boss: the per-frame think-and-move step, patrolling between two
// points, contact damage to the hero and the melee hit from the "Attack_Box" slot. Enemy art is
// drawn facing left, so an enemy's X scale +1 means facing left.
//
// Enemies move along their own paths without gravity or tiles; only the rushing kind is run
// through tile collision by the level.
#pragma once
#include "game/actors/BaseArmature.h"

class Hero;

class EnemyBase : public BaseArmature {
public:
    bool isBoss = false;      // its kill counts the boss achievement
    bool isSummoned = false;  // spawned by a boss; lowers the level's summoned count when destroyed

    ~EnemyBase() override;

    // Overrides of the actor base.
    void attack() override;
    void updatePos(float dt) override;
    bool isFaceLeft() override;
    void setFaceLeft(bool left) override;
    bool isBossKind() override { return isBoss || BaseArmature::isBossKind(); }

    // Added operations.
    virtual void ai(float dt);      // contact damage
    virtual void moveAction();      // patrol turn-around
    virtual void initListener() {}  // skeleton listeners of the attacking kinds
    virtual void commonAttack();    // melee hit on the attack frame

    // A boss that has just killed the hero counts it.
    void checkKillHero();

protected:
    Hero* hero() const;
    // The set-up most kinds share: the node, the kind's skeleton and data, the listeners, and the
    // first pose: walking when `walking`, else idle.
    bool initEnemy(BaseArmatureType type, bool walking = false);
    // Steps 2 to 3 of the think-and-move step: velocity from the flags, walk animation.
    void steer();
    // The walkers that go after the hero: they head for his x at their base speed, facing him,
    // and stand still when level with him (within a few points), instead of jittering.
    void followHero(const Hero& h);
    // Steer, then the next position, kept within the x range between the patrol points; the
    // caller sets it.
    void steerWithinRange(float dt);
};
