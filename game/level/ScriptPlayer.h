// Plays a script (--script) into the run, section by section (see LevelScript): a section waits
// for its screen, then its commands press and release the HUD's controls or queue touches and
// keys on the frames they name. In a level scene they are delivered before each level frame, as
// a level script always was; on every other screen at the start of the frame, where a device's
// input of the frame arrives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/level/LevelScript.h"

class GameLayer;
namespace engine {
class Scene;
}

class ScriptPlayer {
public:
    // Reads and checks the script; false + why.
    bool load(const std::string& path, std::string& error);
    bool isLoaded() const { return loaded_; }
    const LevelScript& script() const { return script_; }

    // The start of every frame of the run, before its input is dispatched: `sceneFrame` counts
    // the running scene's frames from 0, `level` is the level of that scene (or null).
    void frameStarted(engine::Scene* running, uint64_t scenesStarted, long sceneFrame, GameLayer* level);
    // A level was built: the lines before the first marker drive the first one.
    void levelStarted(GameLayer* layer);
    // The commands of the level's current frame.
    void playFrame(GameLayer* layer);
    // A level ended: the lines before the first marker end with it.
    void levelEnded(GameLayer* layer);
    void levelDestroyed(GameLayer* layer);

    // Whether lines are still to be played (in the section under way or a later one).
    bool hasLinesLeft() const;
    // Frames since the last line was played (or the script started), while no line is due: the
    // script is through, or waits for a screen.
    long idleFrames() const { return idle_; }
    // The screen the script waits for; "" when it waits for none.
    std::string waitingFor() const;

private:
    void advance();                    // to the next section
    void bindLevel(GameLayer* layer);  // the section under way drives this level
    void deliver(const LevelScript::Command& c, GameLayer* level, bool& queued);

    LevelScript script_;
    bool loaded_ = false;
    size_t section_ = 0;              // the section under way
    size_t cursor_ = 0;               // its next command
    bool bound_ = false;              // its screen has shown
    GameLayer* level_ = nullptr;      // bound to a level: played in level frames
    engine::Scene* scene_ = nullptr;  // the scene it was bound in
    uint64_t boundStart_ = 0;         // scenes started when the last section was bound
    long startFrame_ = 0;             // the scene frame it was bound at (other screens)
    long idle_ = 0;
};
