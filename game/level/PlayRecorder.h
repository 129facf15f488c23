// Writes the whole session (--record) in the script format: a "@scene <name>" line whenever a
// scene starts, then every touch and key the game received, at the frame it arrived (a level
// scene's own frames there, the scene's frames elsewhere), and every press and release of a HUD
// control that came from no touch or key (a script's or the level bot's). Played as a script,
// the recording repeats the session.
#pragma once
#include <fstream>
#include <string>

#include "engine/core/GLView.h"
#include "game/level/LevelScript.h"

class PlayRecorder {
public:
    // Opens (truncating) the file; one log line when it cannot be.
    void open(const std::string& path);
    bool isOpen() const { return open_; }
    void sceneStarted(const std::string& name);
    // The "# view: WxH" line of the level's view in design points, which a replay is played in.
    void view(int width, int height);
    void input(long frame, const engine::GLView::QueuedInput& in);
    void record(long frame, LevelScript::Control control, bool pressed);
    void close();
    // Forgets the run.
    void reset() { close(); }

private:
    void line(const std::string& text);

    std::ofstream out_;
    bool open_ = false;
};
