/*
 * Starts the game program as a child process, collects what it prints on stdout and turns the
 * result line into a ReplayOutcome. runReplay and screenshotAt each build an argument list and
 * hand it to runCaptured, which blocks until the child has finished. A replay is judged by its
 * printed line, a screenshot by the exit status and the picture file.
 */
#include "devtools/bot/ReplayCheck.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace bot {

namespace {

// Runs argv with stdout captured and stderr discarded; the exit status or -1.
int runCaptured(const std::vector<std::string>& args, std::string& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        FILE* null = std::fopen("/dev/null", "w");
        if (null) dup2(fileno(null), 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. The 127 comes back as an ordinary exit status, so
        // runReplay then reports a missing result line with status 127.
        _exit(127);
    }
    // While the parent held its own write end open, the read loop would never see end of file.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return -1;
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after draining the pipe, since a child blocked on a full pipe could not exit.
    // Death by a signal also gives -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string levelArg(int c, int l) { return std::to_string(c) + "-" + std::to_string(l); }

}  // namespace

bool parseResultLine(const std::string& line, ReplayOutcome& o) {
    int won = 0, stars = 0, coins = 0, chests = 0, lives = 0, frames = 0;
    char hash[17] = {};
    // All seven fields must convert. The width 16 leaves room for the terminator in hash; coins,
    // lives and hash survive only inside resultLine.
    if (std::sscanf(line.c_str(), "result won=%d stars=%d coins=%d chests=%d lives=%d frames=%d hash=%16s", &won,
                    &stars, &coins, &chests, &lives, &frames, hash) != 7)
        return false;
    o.won = won == 1;
    o.stars = stars;
    o.chests = chests;
    o.frames = frames;
    o.resultLine = line;
    return true;
}

ReplayOutcome runReplay(const std::string& game, int chapter, int level, const std::string& script,
                        const std::string& scratch, long maxFrames) {
    ReplayOutcome o;
    const std::string save = scratch + "/replay-save";
    std::error_code ec;
    // Progress saved by an earlier replay must not carry over into this one; an error here is
    // ignored, not thrown.
    std::filesystem::remove_all(save, ec);
    std::string out;
    std::vector<std::string> args = {game,       "--no-render", "--save", save, "--level", levelArg(chapter, level),
                                     "--script", script};
    if (maxFrames > 0) args.insert(args.end(), {"--frames", std::to_string(maxFrames)});
    const int status = runCaptured(args, out);
    std::istringstream lines(out);
    std::string line;
    // With several result lines the last one decides ran, whatever the exit status.
    while (std::getline(lines, line))
        if (line.rfind("result ", 0) == 0) o.ran = parseResultLine(line, o);
    if (!o.ran) {
        o.error =
            status < 0 ? "the program did not run" : "no result line (exit status " + std::to_string(status) + ")";
        if (line.rfind("result none", 0) == 0) o.error = line;
        for (std::istringstream again(out); std::getline(again, line);)
            if (line.rfind("result none", 0) == 0) o.error = line;
    }
    return o;
}

bool screenshotAt(const std::string& game, int chapter, int level, const std::string& script,
                  const std::string& scratch, int programFrames, const std::string& picture) {
    const std::string save = scratch + "/picture-save";
    std::string out;
    const int status = runCaptured({game, "--headless", "--save", save, "--level", levelArg(chapter, level), "--script",
                                    script, "--frames", std::to_string(programFrames), "--screenshot", picture},
                                   out);
    return status == 0 && std::filesystem::exists(picture);
}

}  // namespace bot
