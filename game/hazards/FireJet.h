// What the two flame-jet traps share: the flame sprite, its animation, turning the jet to its
// direction, lighting and putting out the flame, and the burn test against the hero.
#pragma once
#include "game/core/GameTypes.h"

namespace engine {
class Sprite;
class Action;
}  // namespace engine
class Pitfall;
class HeroContact;

namespace firejet {

// For `flame`: frames "huoyan1..5.png" at 0.05 s once, then "huoyan3..5.png" at 0.1 s for ever.
engine::Action* flameAnimation(engine::Sprite* flame);
// The base "fire_base.png" at the trap's origin (z 1, tag 100); the trap takes its size.
engine::Sprite* addBase(Pitfall* trap, int tag);
// The flame, anchored at its foot, at the trap's position in the trap's parent, one above it.
engine::Sprite* addFlame(Pitfall* trap);
// Left -90, right 90, up 0, down 180 degrees; the base moves into its tile and the flame follows.
void turn(Pitfall* trap, DirectionType direction, engine::Sprite* flame);
void lightUp(engine::Sprite* flame);
void putOut(engine::Sprite* flame);
// Whether a visible flame touches the hero (the trap shield and invincibility protect).
bool burns(const engine::Sprite* flame, HeroContact* hero);
// A phase length from the map: one that is no number is taken as 0, with one line naming the trap.
float checkedTime(float seconds, const Pitfall* trap, const char* what);

}  // namespace firejet
