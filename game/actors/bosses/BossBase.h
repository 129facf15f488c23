// What the five bosses share: the attack cycle of the attacking enemies (timer, "attack" once,
// the "event_attack" mailbox, the sound events), and on top of it the reach test of the walking
// bosses, turning to the hero, muzzles of any box, shots aimed at the hero's centre, the two
// random sources and the check of the skeleton's pieces.
//
// A boss whose skeleton lacks a piece its fight needs (a box, the "attack" animation or its
// event) says so in one log line and then only stands there: it neither moves nor strikes, so
// the rest of its level plays on.
#pragma once
#include <string>

#include "game/actors/EnemyAttackBase.h"

class BossBase : public EnemyAttackBase {
public:
    // Aimed shots leave the muzzle at this speed.
    static constexpr float kAimedShotSpeed = 400;

    // The hero's body is within `attackRange` of this boss's x, on either side.
    bool isHeroInRange();
    // Turns to the hero: left when this boss is more than a point to its right.
    void faceHeroNow();
    // The middle of the leading edge of a box: its left edge facing left, else its right edge.
    engine::Vec2 muzzleOf(const std::string& box);
    // unit(hero centre - from) x 400; straight down when the two coincide.
    engine::Vec2 aimedAt(const engine::Vec2& from);
    // random mod n from the 31-bit source, and that source scaled to [0, 1).
    static int randomMod(int n);
    static float randomFraction();

    // Whether the skeleton has every piece the fight needs; false: the boss stands still.
    bool canFight() const { return canStrike; }

protected:
    const char* withoutPieces() const override { return "it stands still"; }
    std::string missingPieces() const override;
    // Slots besides "Body_Box" and "Attack_Box" this boss needs ("Body_Skill").
    virtual bool needsSkillBox() const { return false; }
    // One frame of a boss that cannot fight: the body box is kept up to date, nothing else.
    void standStill();
    // Whether the current animation on track 0 has `part` in its name.
    bool currentAnimationHas(const char* part) const;
};
