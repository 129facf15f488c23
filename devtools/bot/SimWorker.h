// The level processes of the level bot. The first boots the game exactly as a headless
// `--no-render` run of the program does (same seed, a fresh save, the loading scene, the level),
// with the game's memory in the level arena, snapshots the level into the search's pool
// (SnapshotPool) and then forks the others, one per channel: copies of one booted process, so a
// snapshot any of them writes restores in every other. Each serves its channel: "play" restores a
// state from a slot, plays one move, reports the state it reached and, when asked, snapshots it
// into another slot; "dump" writes the HUD commands of a state as a `--script` file; "quit" ends
// it. A snapshot is the level bit for bit (the HUD commands played so far included), so the
// search can go on from any state it kept without a second model of the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "devtools/bot/Action.h"
#include "devtools/bot/LevelProbe.h"

namespace bot {

class SnapshotPool;

struct WorkerCommand {
    enum Op : uint8_t { Play = 'P', Dump = 'D', Quit = 'Q' };
    uint8_t op = Quit;
    Action action;
    int32_t from = -1;  // the slot of the state to start from
    int32_t to = -1;    // the slot to snapshot the state reached into; -1: report it only
    char path[240]{};
};

struct WorkerReply {
    enum Kind : uint8_t { State = 'S', Dumped = 'd', Failed = 'E' };
    uint8_t kind = State;
    LevelState state;
    int32_t framesBeforeLevel = 0;  // program frames before the level's first frame
    float playSeconds = 0;          // how long the move took to play (the search's own figures)
    float snapshotSeconds = 0;      // how long restoring and snapshotting took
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
        const SnapshotPool* pool = nullptr;  // the search's, shared
        int startSlot = 0;                   // where the state to start from goes
    };
    // Runs in the forked root process: boots, enters the level, snapshots it into the start slot,
    // sends a State reply and then the layout (one message of LevelLayout text) on the first
    // channel, forks a level process for each further channel and serves the first until told to
    // quit. Never returns.
    [[noreturn]] static void runRoot(const Options& options, const std::vector<int>& channels);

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
