// The flags both programs of the game read, the desktop one and the browser one, in one table so
// that the two cannot drift apart: each program adds these rows (and then its own), parses, and
// runs the checks that look at several flags at once. The desktop program adds the window's and
// the designer's flags and, in a build with the tools, the linter, the demos and the watcher.
#pragma once
#include <string>

#include "engine/platform/CommandLine.h"
#include "engine/platform/RunOptions.h"

namespace GameFlags {

// The parts of the help that differ between the programs.
struct Texts {
    std::string headless;    // what --headless does there
    std::string saveDir;     // where the save lives by default
    std::string window;      // the default size
    std::string screenshot;  // where the picture goes
};

// --headless --no-render --frames --seed --save --screenshot --window --print-save
void addRunFlags(engine::CommandLine& cli, engine::RunOptions& opt, bool& printSave, const Texts& texts);
// --level --scene --script --trace --hero --weapon
void addPlayFlags(engine::CommandLine& cli);

// Parses argv against the table: -1 to go on; 0 after printing --help; 2 after printing the one
// line that says what is wrong.
int parse(const engine::CommandLine& cli, int argc, const char* const* argv);

// The checks across flags, after parsing, each one line and status 2: the designer's flags that go
// together, --screenshot with --no-render, a --save that could not be kept (refused now rather
// than found out after the play). A level script given with a menu's --scene only warns. -1 to go
// on.
int checkCombinations(const engine::RunOptions& opt, bool printSave);

// A script made in a view is played in that view: the window (or canvas, or offscreen surface)
// takes its size in pixels and the level its design size. A window chosen on the command line
// wins, with a warning when its view differs from the script's.
void takeScriptView(engine::RunOptions& opt);

// What the run takes from the flags just before it starts: fixed steps for the level, no
// first-start tutorial for a run started straight into a level, scripted or recorded.
void prepareRun(engine::RunOptions& opt);

}  // namespace GameFlags
