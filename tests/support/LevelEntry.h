// Going into a level the way the level select does (a fresh session, then the loading scene),
// for the tests and benchmarks that play inside the real level scene, and putting its hero where
// a test wants him.
#pragma once
#include <string>

#include "engine/base/Types.h"
#include "support/GameDriver.h"

class GameLayer;
class Hero;

namespace testsupport {

// Starts `chapter`-`level` and steps (at most 600 frames) until its GameLayer is there: it is made
// in one go with its hero, so the hero is there too. Null when it never came. Meant for a driver
// that is not in a level yet: one still running would be taken for the new one.
GameLayer* enterLevel(GameDriver& d, int chapter, int level);

// The same for a driver that may be in a level already: in once a new scene runs with the level
// scene in it (with warm caches the loading scene may give way within the frame it was asked for).
GameLayer* enterNextLevel(GameDriver& d, int chapter, int level);

// Enters one of the test levels sketched in tests/data/levels (baked with the tests), by name
// ("t_flat"), as level 1 of `chapter`; like enterLevel otherwise.
GameLayer* enterTestLevel(GameDriver& d, const std::string& name, int chapter = 1);

// Puts the hero at `p` (his feet) as if he had walked there: this and the last frame's position
// both at `p`, the body box moved with him, and moving at `velocity`.
void placeHero(Hero* hero, const engine::Vec2& p, const engine::Vec2& velocity = engine::Vec2());

}  // namespace testsupport
