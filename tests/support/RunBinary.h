// Runs the ironleap program (IRONLEAP_BINARY) with arguments and captures its exit status and
// output, for tests of the command line and of whole runs.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    int status = -1;    // exit status; -1 when it did not exit normally
    std::string out;    // standard output
    std::string err;    // standard error (the engine log goes here)
    long maxRssKb = 0;  // the program's peak resident memory
};

// What else a run may need: more environment, and a signal sent to the program once its log
// shows a line containing `signalWhen` (a program still running 30 s after the signal is killed,
// and its status is then -1).
struct RunControl {
    std::vector<std::string> env;  // "NAME=value"
    int signal = 0;
    std::string signalWhen;
};

RunResult runIronleap(const std::vector<std::string>& args);
RunResult runIronleap(const std::vector<std::string>& args, const RunControl& control);

}  // namespace testsupport
