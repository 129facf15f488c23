// Writes the HUD commands of a play (--record) in the script format, at the frame the level is
// about to run, so that the recording played as a script repeats the play.
#pragma once
#include <fstream>
#include <string>

#include "game/level/LevelScript.h"

class GameLayer;

class PlayRecorder {
public:
    // A recording holds one play, as a script drives one: the run's first. Its frames count from
    // that play's start and its header names that play's map and its view (design points, what the
    // level shows and wakes), so it replays as it is. The file is opened (truncating) once, for
    // the first level; one log line when it cannot be.
    void levelStarted(const GameLayer* layer, const std::string& path, const std::string& mapName, int viewWidth,
                      int viewHeight);
    // Ends the recording when its play goes; later plays are not recorded.
    void levelDestroyed(const GameLayer* layer);
    // Whether the commands of this play are being written.
    bool isRecording(const GameLayer* layer) const { return open_ && layer && layer == layer_; }
    bool isOpen() const { return open_; }
    void record(long frame, LevelScript::Control control, bool pressed);
    void close();
    // Forgets the run: the next level starts a recording again.
    void reset();

private:
    void open(const std::string& path, const std::string& mapName, int viewWidth, int viewHeight);

    std::ofstream out_;
    bool open_ = false;
    const GameLayer* layer_ = nullptr;  // the play being recorded
    bool done_ = false;                 // the run's first play has started: nothing more is recorded
};
