/*
 * Runs the program as a child process with its output sent to two temporary files, waits for it,
 * then reads the files back and deletes them. Files rather than pipes let the child write any
 * amount while the parent only waits.
 */
#include "support/RunBinary.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestFiles.h"

namespace testsupport {

namespace {
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

RunResult runIronleap(const std::vector<std::string>& args) { return runIronleap(args, RunControl()); }

RunResult runIronleap(const std::vector<std::string>& args, const RunControl& control) {
    RunResult r;
    std::string outName = testsupport::processTempRoot() + "/ironleap-run-out-XXXXXX";
    std::string errName = testsupport::processTempRoot() + "/ironleap-run-err-XXXXXX";
    char* outPath = outName.data();
    char* errPath = errName.data();
    int outFd = mkstemp(outPath), errFd = mkstemp(errPath);
    if (outFd < 0 || errFd < 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        // putenv keeps the pointer it is given, so the strings must live until execv; control
        // outlasts that.
        for (const std::string& e : control.env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        std::string binary = IRONLEAP_BINARY;
        argv.push_back(binary.data());
        // execv takes pointers to mutable characters, hence the copy of the arguments.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers
        // inherited from the test process, and the caller sees status 127.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    bool done = false;
    // A blocking wait could not watch the log, so this polls every 20 ms and rereads the error
    // file until the signal is sent. An empty signalWhen matches at once.
    if (pid > 0 && control.signal != 0) {
        using Clock = std::chrono::steady_clock;
        Clock::time_point sentAt{};
        bool sent = false;
        while (!done) {
            pid_t w = wait4(pid, &status, WNOHANG, &usage);
            if (w == pid) {
                done = true;
                break;
            }
            if (w < 0) break;
            if (!sent && slurp(errPath).find(control.signalWhen) != std::string::npos) {
                kill(pid, control.signal);
                sent = true;
                sentAt = Clock::now();
            }
            if (sent && Clock::now() - sentAt > std::chrono::seconds(30)) {
                kill(pid, SIGKILL);
                wait4(pid, &status, 0, &usage);
                done = true;
                // Marks the forced kill, so the result keeps its status of -1.
                status = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } else if (pid > 0) {
        done = wait4(pid, &status, 0, &usage) == pid;
    }
    // A child ended by a signal also keeps -1, since only a normal exit carries a status.
    if (done && status != -1 && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    r.maxRssKb = usage.ru_maxrss;
    close(outFd);
    close(errFd);
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    unlink(outPath);
    unlink(errPath);
    return r;
}

}  // namespace testsupport
