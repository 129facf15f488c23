// Long and interrupted headless runs of the real program: memory stays flat, sounds free their
// channels in game time, and SIGTERM/SIGINT end a run the way its last frame would.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/RunBinary.h"
#include "support/TestFiles.h"

using testsupport::RunControl;
using testsupport::runIronleap;

namespace {

// Jumping and swinging on the spot all the way: a play that fires sounds every few frames.
std::string busyScript() {
    std::string s;
    for (int f = 5; f < 20000; f += 24)
        s += std::to_string(f) + " press jump\n" + std::to_string(f + 3) + " press attack\n" + std::to_string(f + 5) +
             " release attack\n" + std::to_string(f + 12) + " release jump\n";
    return s;
}

// The program's own environment plus a small allocator quarantine under AddressSanitizer, whose
// default quarantine (256 MB) would fill up over the run and look like growth.
RunControl smallQuarantine() {
    RunControl c;
#if defined(__SANITIZE_ADDRESS__)
    const char* asan = std::getenv("ASAN_OPTIONS");
    c.env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "quarantine_size_mb=8");
#endif
    return c;
}

}  // namespace

TEST(HeadlessRun, MemoryStaysFlatAndSoundsEndInGameTime) {
    testsupport::TempDir tmp;
    testsupport::writeFile(tmp / "busy.txt", busyScript());
    auto run = [&](int frames) {
        return runIronleap({"--headless", "--save", tmp / "save", "--level", "1-1", "--script", tmp / "busy.txt",
                            "--frames", std::to_string(frames)},
                           smallQuarantine());
    };
    auto warm = run(600), long_ = run(3000);
    ASSERT_EQ(warm.status, 0) << warm.err;
    ASSERT_EQ(long_.status, 0) << long_.err;
    ASSERT_NE(long_.out.find("result none"), std::string::npos) << "the level must still run at the end: " << long_.out;
    // Five times the frames of the warmed-up run: the peak may grow by what one level's caches
    // settle on, not by what every frame leaves behind (that was 300 KB a frame).
    EXPECT_LT(long_.maxRssKb - warm.maxRssKb, 48 * 1024) << warm.maxRssKb << " KB -> " << long_.maxRssKb << " KB";
    // Effects fire far faster than 32 channels could hold if they played until the wall clock ends them.
    EXPECT_EQ(long_.err.find("No free channels"), std::string::npos) << long_.err;
}

TEST(HeadlessRun, TermAndIntEndTheRunWithItsScreenshotAndResultLine) {
    struct Case {
        int signal;
        int status;
    } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGINT, 128 + SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        testsupport::TempDir tmp;
        RunControl control = smallQuarantine();
        control.signal = c.signal;
        control.signalWhen = "scene GameLayer";
        // No --frames: only the signal ends this run.
        auto r = runIronleap({"--headless", "--save", tmp / "save", "--level", "1-1", "--screenshot", tmp / "end.png"},
                             control);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.out.find("result none frames="), std::string::npos) << r.out;
        EXPECT_TRUE(std::filesystem::is_regular_file(tmp / "end.png")) << r.err;
    }
}
