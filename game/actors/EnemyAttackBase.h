// What the five attacking enemies share: the attack cycle. A timer counts the pause since the last
// attack ended; when it has run long enough and the hero is within reach the enemy plays its
// "attack" animation (standing still), acts on the animation's "event_attack" frame (a shot from
// its muzzle or a melee hit from its "Attack_Box"), and idles again when the animation completes.
//
// An enemy whose skeleton lacks a piece of that cycle ("Attack_Box", the "attack" animation or its
// "event_attack") says so once and never starts an attack: it still moves and hurts by contact.
#pragma once
#include <string>

#include "game/actors/EnemyBase.h"

class EnemyAttackBase : public EnemyBase {
public:
    // Straight shots leave the muzzle at this speed.
    static constexpr float kShotSpeed = 400;

    float attackTimer = 0;  // seconds since the last attack ended
    bool canStrike = true;  // the skeleton has every piece of the attack cycle

    // Event and complete listeners of the attack cycle; checks the skeleton's pieces first.
    void initListener() override;
    // Starts the attack, unless the skeleton cannot play one.
    void attack() override;

    // Where shots leave: the middle of the leading edge of the "Attack_Box".
    engine::Vec2 muzzle();
    // (400, 0) facing right, (-400, 0) facing left.
    engine::Vec2 straightShotSpeed();
    // The hero stands ahead of this enemy (or level with it) and their bodies overlap vertically.
    bool isHeroInFront();
    // Turns to the hero: left when this enemy is to its right.
    void faceHero();
    // What this kind fires on the frame of its attack (the shooting kinds).
    virtual void createMissiles() {}

protected:
    // The class name for the log line about a skeleton that cannot attack.
    virtual const char* kindName() const = 0;
    // Whether "event_sound" plays the event's sound (one kind is silent).
    virtual bool playsSounds() const { return true; }
    // Other events of this kind's skeleton.
    virtual void onEvent(const std::string& name) {}
    // After any other animation has completed.
    virtual void onAnimationEnded(const std::string& name) {}
    // After an "attack" animation has completed and the cycle is back to no state.
    virtual void onAttackEnded() {}
    // The pieces of the attack cycle the skeleton lacks, as quoted names ("" when complete); a
    // kind that needs more of its skeleton adds them.
    virtual std::string missingPieces() const;
    // What the log line about a skeleton that lacks pieces says the enemy will do instead.
    virtual const char* withoutPieces() const { return "it will not attack"; }

    // Asks the level for a shot of `type` fired by this enemy.
    void shoot(ProjectileType type, const engine::Vec2& from, const engine::Vec2& velocity, bool through);
    // The hero's position minus this enemy's ((0, 0) without a hero).
    engine::Vec2 heroOffset();
    // The opening of a shooter's step: contact damage, the pause since the last attack, and on the
    // attack frame the shot. Whether the step goes on: not without a hero, nor on the shot's frame.
    bool beginShooterStep(float dt);
};
