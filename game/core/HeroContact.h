// The hero as the traps and platforms touch him: his body box now and after this step's motion,
// the flags that shield him, the motion a platform or a spring pad changes, and his hurt. The hero
// implements it and a trap reaches him through LevelServices::getHeroContact, so the hazards never
// include the actors.
#pragma once
#include "engine/base/Types.h"

class HeroContact {
public:
    virtual engine::Rect bodyBox() = 0;      // the body box where he stands now
    virtual engine::Rect nextBodyBox() = 0;  // the body box where this step's motion puts him
    virtual void dealHurt(int damage) = 0;
    // Clears the jump and fall states when something puts him on solid footing.
    virtual void updateStates() = 0;
    virtual int zOrder() const = 0;  // his place among the map layer's children

    virtual bool invincible() const = 0;  // blinking after a hit, or a pickup's shield
    virtual bool trapProof() const = 0;   // the shield against traps
    virtual bool& trapHurtReady() = 0;    // a lasting trap hurts once until he leaves it
    virtual bool& bounced() = 0;          // launched by a spring pad
    virtual bool& onPlatform() = 0;
    virtual int& hitPoints() = 0;
    virtual engine::Vec2 lastPos() const = 0;  // where the last step left him
    virtual engine::Vec2& nextPos() = 0;       // where this step moves him
    virtual engine::Vec2& motion() = 0;        // points per second

protected:
    ~HeroContact() = default;
};
