// The level bot's search: a beam of level processes (see SimWorker) advanced one move at a time.
// Every state in the beam is branched with every move; the children are scored by the gold chests
// they have opened, how far (round the walls) they are from the next goal, their hit points and
// how often the search has already stood where they stand, and the best few of distinct places go
// on. A level is solved when a state wins with all three chests; the moves it took are its script.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "devtools/bot/LevelProbe.h"

namespace bot {

struct SolveOptions {
    int chapter = 1, level = 1;
    uint64_t seed = 1;
    int viewWidth = 1136, viewHeight = 640;  // the level's view in design points (the screen's shape)
    int beam = 16;                           // states kept after each move
    int parallel = 4;                        // level processes stepping at once
    int maxLevelFrames = 15000;
    double maxSeconds = 900;
    std::string scratchDir;  // for the level processes' saves and scripts
    bool verbose = false;
    // A script to play before the search starts: the search goes on from where it ends (the
    // found script still starts at the level's first frame).
    std::string fromScript;
    int fromFrame = 0;
};

struct SolveResult {
    bool solved = false;
    std::string script;  // the winning HUD commands, one per line (the --script format)
    LevelState final;    // the state the script reached
    LevelState best;     // the furthest state reached when unsolved
    int framesBeforeLevel = 0;
    std::string bestScript;  // the commands to `best`
    std::string failure;     // which goal was not reached, from where
    long branches = 0;       // moves tried
    long deadMoves = 0;      // of them, moves that ended in the hero's death
    long framesSimulated = 0;
    double seconds = 0;
    int restarts = 0;
    LevelLayout layout;  // the level as the bot saw it
    struct Spot {
        float x = 0, y = 0;
    };
    std::vector<Spot> deaths;  // where tried moves ended in the hero's death, one per tile
};

SolveResult solveLevel(const SolveOptions& options);

}  // namespace bot
