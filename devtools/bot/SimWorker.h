// A level process of the level bot. It boots the game exactly as a headless `--no-render` run of
// the program does (same seed, a fresh save, the loading scene, the level), then serves its
// channel: "branch" forks a copy of the whole process that plays one move and reports the state it
// reached, "dump" writes the HUD commands played so far as a `--script` file, "quit" ends it.
// Forking is the snapshot: a copy of the process is a copy of the level, bit for bit, so the
// search can go on from any state it kept without a second model of the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "devtools/bot/Action.h"
#include "devtools/bot/LevelProbe.h"

namespace bot {

struct WorkerCommand {
    enum Op : uint8_t { Branch = 'B', Dump = 'D', Quit = 'Q' };
    uint8_t op = Quit;
    Action action;
    char path[240]{};
};

struct WorkerReply {
    enum Kind : uint8_t { State = 'S', Dumped = 'd', Failed = 'E' };
    uint8_t kind = State;
    LevelState state;
    int32_t framesBeforeLevel = 0;  // program frames before the level's first frame
    float playSeconds = 0;          // how long the move took to play (the search's own figures)
    float forkSeconds = 0;          // how long the copy took to come to life
};

class SimWorker {
public:
    struct Options {
        int chapter = 1, level = 1;
        uint64_t seed = 1;
        // The level's view in design points: the window is this many pixels, as the program makes
        // it for a script with this "# view:".
        int viewWidth = 1136, viewHeight = 640;
        std::string saveDir;  // a fresh directory of its own
        // A fresh copy of a state the search already has: these HUD commands are played first,
        // up to level frame `untilFrame`, before the process reports and serves.
        std::string replay;
        int untilFrame = 0;
    };
    // Runs in the forked root process: boots, enters the level, sends a State reply and then the
    // layout (one message of LevelLayout text), then serves `channel` until told to quit. Never
    // returns.
    [[noreturn]] static void runRoot(const Options& options, int channel);

    // Plays a --script file in this process and prints the hero's state every `every` level
    // frames as tab-separated columns (for looking at what the bot sees). Exits the process.
    [[noreturn]] static void traceScript(const Options& options, const std::string& script, int every);

    // Plays `script` in a forked copy of this program and collects the hero's state every `every`
    // level frames (the path the level report draws). False when the level did not start.
    static bool recordPath(const Options& options, const std::string& script, int every, std::vector<LevelState>& out);

    // The layout message: text the search reads back with parseLayout.
    static std::string formatLayout(const LevelLayout& layout);
    static bool parseLayout(const std::string& text, LevelLayout& out);

private:
    // Boots the engine and the game and steps into the level. False when it never came.
    static bool boot(const Options& options);
};

}  // namespace bot
