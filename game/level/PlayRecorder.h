// Writes the HUD commands of a play (--record) in the script format, at the frame the level is
// about to run, so that the recording played as a script repeats the play.
#pragma once
#include <fstream>
#include <string>

#include "game/level/LevelScript.h"

class PlayRecorder {
public:
    // Opens (truncating) the file once, headed by the map's name; one log line when it cannot.
    void open(const std::string& path, const std::string& mapName);
    bool isOpen() const { return open_; }
    void record(long frame, LevelScript::Control control, bool pressed);
    void close();

private:
    std::ofstream out_;
    bool open_ = false;
};
