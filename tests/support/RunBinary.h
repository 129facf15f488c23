// Runs the ironleap program (IRONLEAP_BINARY) with arguments and captures its exit status and
// output, for tests of the command line and of whole runs.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    int status = -1;     // exit status; -1 when it did not exit normally
    std::string out;     // standard output
    std::string err;     // standard error (the engine log goes here)
};

RunResult runIronleap(const std::vector<std::string>& args);

}  // namespace testsupport
