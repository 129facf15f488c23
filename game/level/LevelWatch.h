// What --watch does while a level runs: the designer's map watcher (devtools/watch) is handed in by
// the desktop program, so the level knows no linter and the player's builds carry none.
#pragma once
#include <string>

class GameLayer;

class LevelWatch {
public:
    virtual ~LevelWatch() = default;
    // Starts watching the layer's map file. `fixedSteps`: count frames, not time.
    virtual void start(GameLayer* layer, const std::string& mapFile, bool fixedSteps) = 0;
    virtual void stop() = 0;
    // After each frame of the level.
    virtual void frame(GameLayer* layer) = 0;
};
