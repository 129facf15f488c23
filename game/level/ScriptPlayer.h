// Plays a level script (--script) into the HUD of the first level of a run: before each frame of
// that level, the commands of that frame press and release its controls or queue touches and
// keys, which are delivered at once as a device's input of the frame would be.
#pragma once
#include <cstddef>
#include <string>

#include "game/level/LevelScript.h"

class GameLayer;

class ScriptPlayer {
public:
    // Reads and checks the script; false + why.
    bool load(const std::string& path, std::string& error);
    bool isLoaded() const { return loaded_; }
    const LevelScript& script() const { return script_; }

    // The level the script drives: the first one to start while it is not done.
    void levelStarted(GameLayer* layer);
    // The commands of the level's current frame.
    void playFrame(GameLayer* layer);
    // A level that ended or went away ends the script.
    void levelEnded(GameLayer* layer);
    void levelDestroyed(GameLayer* layer);

private:
    LevelScript script_;
    bool loaded_ = false;
    size_t cursor_ = 0;
    bool done_ = false;  // the script drives the first level of the run only
    GameLayer* layer_ = nullptr;
};
