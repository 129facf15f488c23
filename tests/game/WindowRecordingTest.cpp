// A tester's play in a real X window (Xvfb), by mouse and keyboard (xdotool), recorded with
// --record: the recording holds the mouse's touches and the keys on the screens they were made
// on, and replayed headless it goes through the same scenes to the same save.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/RunBinary.h"
#include "support/TestFiles.h"

using testsupport::readFile;
using testsupport::runIronleap;
using testsupport::TempDir;

namespace {
bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// An X server of its own for the test: started on a display it picks itself, ended (its socket
// and lock file gone with it) when the test ends.
class XServer {
public:
    explicit XServer(const TempDir& dir) {
        const std::string displayFile = dir / "display";
        const std::string cmd =
            "Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>" + displayFile + " >/dev/null 2>&1 & echo $!";
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            if (std::fscanf(p, "%d", &pid_) != 1) pid_ = -1;
            ::pclose(p);
        }
        for (int i = 0; i < 100 && pid_ > 0; ++i) {
            const std::string n = readFile(displayFile);
            if (!n.empty() && n.back() == '\n') {
                display_ = ":" + n.substr(0, n.size() - 1);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~XServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && ::kill(pid_, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string& display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
};

std::string scenes(const std::string& log) {
    std::string out;
    std::regex line("(^|\n)(scene [A-Za-z]+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        out += (*it)[2].str() + "\n";
    return out;
}
}  // namespace

TEST(WindowRecording, AMousePlayRecordedInAnXWindowReplaysHeadless) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/packages.txt)";
    TempDir t;
    XServer x(t);
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    // The tester: once the window shows, a click on the title's start button (the middle of the
    // 568 x 320 window's design area: 1136 x 640 at half scale), then the arrow keys and Enter in
    // the chapter menu. Whatever frames they land on, the recording keeps them.
    const std::string tester = "sh -c 'export DISPLAY=" + x.display() +
                               "; W=$(xdotool search --sync --onlyvisible --name . | head -n 1); sleep 1;"
                               " xdotool mousemove --window $W 284 236 click 1; sleep 1;"
                               " xdotool key Right key Return' >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(tester.c_str()), 0);
    testsupport::RunControl window;
    window.env = {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    auto w = runIronleap({"--save", t / "window-save", "--scene", "GameMainMenu", "--record", t / "session.rec",
                          "--frames", "400", "--window", "568x320"},
                         window);
    ASSERT_EQ(w.status, 0) << w.err.substr(w.err.size() > 2000 ? w.err.size() - 2000 : 0);
    const std::string rec = readFile(t / "session.rec");
    EXPECT_TRUE(std::regex_search(rec, std::regex("\n\\d+ touch down [0-9.]+ [0-9.]+ 0\n"))) << rec;
    EXPECT_TRUE(std::regex_search(rec, std::regex("\n\\d+ key down right\n"))) << rec;

    auto h = runIronleap({"--headless", "--no-render", "--save", t / "replay-save", "--scene", "GameMainMenu",
                          "--script", t / "session.rec", "--frames", "400"});
    ASSERT_EQ(h.status, 0) << h.err.substr(h.err.size() > 2000 ? h.err.size() - 2000 : 0);
    EXPECT_EQ(scenes(h.err), scenes(w.err)) << rec;
    auto a = runIronleap({"--print-save", "--save", t / "window-save"});
    auto b = runIronleap({"--print-save", "--save", t / "replay-save"});
    // The life clock ("%ld") is the wall clock's: the one entry two runs cannot share.
    auto withoutClock = [](const std::string& s) { return std::regex_replace(s, std::regex("%ld\t[0-9]+\n"), ""); };
    EXPECT_EQ(withoutClock(a.out), withoutClock(b.out));
}
