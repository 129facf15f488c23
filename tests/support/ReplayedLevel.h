// A level of the real game played headless from one of its stored replays (content/replays), the
// way a `--no-render --script` run plays it: the replay's presses go to the HUD at the level's own
// input point of each frame, looked up by the level's frame number, so a level brought back to an
// earlier frame (a restored snapshot) gets the same presses again. The game runs in the level
// arena (see GameDriver::Options::levelArena).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/level/LevelScript.h"
#include "support/GameDriver.h"

class GameLayer;

namespace testsupport {

class ReplayedLevel {
public:
    // Enters chapter-level in its 16:9 replay's view; ok() says whether the level came.
    ReplayedLevel(int chapter, int level);
    ~ReplayedLevel();
    bool ok() const { return layer_ != nullptr; }
    GameDriver& driver() { return *driver_; }
    // One level frame.
    void step();
    long frame() const;
    // What a frame is compared by: the result line's hash of the hero and the enemies, with the
    // level's frame number.
    uint64_t hash() const;

private:
    LevelScript script_;
    std::unique_ptr<GameDriver> driver_;
    GameLayer* layer_ = nullptr;
};

}  // namespace testsupport
