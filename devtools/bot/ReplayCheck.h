// Runs the real ironleap program on a script, the way the test suite replays a stored replay, and
// reads its result line: the level bot trusts a win only once the program itself has played it.
#pragma once
#include <string>

namespace bot {

struct ReplayOutcome {
    bool ran = false;  // the program ran and printed a result line
    bool won = false;
    int stars = 0, chests = 0, frames = 0;
    std::string resultLine;  // "result won=... hash=..."
    std::string error;       // why it did not run
};

// Parses "result won=1 stars=3 coins=.. chests=3 lives=.. frames=.. hash=..". False for anything else.
bool parseResultLine(const std::string& line, ReplayOutcome& out);

// `game` --no-render --save <scratch>/replay-save --level C-L --script `script` [--frames
// `maxFrames`, for a script that may never end its level].
ReplayOutcome runReplay(const std::string& game, int chapter, int level, const std::string& script,
                        const std::string& scratch, long maxFrames = 0);

// The same in a rendered headless run stopped after `programFrames` frames, writing `picture`.
bool screenshotAt(const std::string& game, int chapter, int level, const std::string& script,
                  const std::string& scratch, int programFrames, const std::string& picture);

}  // namespace bot
