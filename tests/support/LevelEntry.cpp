/*
 * Starts levels through LevelSession and steps the driver until the global gameLayer shows the
 * level has arrived. Each entry resets the session before starting, then waits at most 600 frames,
 * ten seconds of game time.
 */
#include "support/LevelEntry.h"

#include "engine/scene/Scene.h"
#include "game/actors/Hero.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"

namespace testsupport {

GameLayer* enterLevel(GameDriver& d, int chapter, int level) {
    LevelSession::reset();
    LevelSession::startLevel(chapter, level);
    d.stepUntil([] { return gameLayer != nullptr && gameLayer->getMyHero() != nullptr; }, 600);
    return gameLayer;
}

GameLayer* enterTestLevel(GameDriver& d, const std::string& name, int chapter) {
    LevelSession::reset();
    LevelSession::startMap(chapter, 1, std::string(IRONLEAP_TEST_LEVELS) + "/maps/" + name + ".tmx");
    d.stepUntil([] { return gameLayer != nullptr && gameLayer->getMyHero() != nullptr; }, 600);
    return gameLayer;
}

GameLayer* enterNextLevel(GameDriver& d, int chapter, int level) {
    // Counted before the start, so a level still running cannot pass for the new one.
    const uint64_t started = d.director()->getScenesStarted();
    LevelSession::reset();
    LevelSession::startLevel(chapter, level);
    bool in = d.stepUntil(
        [&] { return d.director()->getScenesStarted() > started && gameLayer && gameLayer->getParent() == d.scene(); },
        600);
    return in ? gameLayer : nullptr;
}

void placeHero(Hero* hero, const engine::Vec2& p, const engine::Vec2& velocity) {
    hero->setPosition(p);
    // With both equal to the new position, the jump does not read as movement; the body box is
    // refreshed last, from the final position.
    hero->nextPosition = hero->lastPosition = p;
    hero->velocity = velocity;
    hero->refreshCurrentBodyRect();
}

}  // namespace testsupport
