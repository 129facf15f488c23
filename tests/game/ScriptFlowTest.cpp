// Scripts that drive the whole game, menus included: the flow from the logo through the title,
// the chapter menu and the level panel into 1-1 (won by its stored replay), its result, "next"
// and into 1-2; and the same session recorded in a window, replayed headless.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <stdlib.h>

#include "support/RunBinary.h"
#include "support/TestFiles.h"

using testsupport::readFile;
using testsupport::runIronleap;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {
// The stored replay of 1-1 and the result line its header promises.
std::string replay(std::string& expect) {
    const std::string text = readFile(std::string(IRONLEAP_REPLAY_DIR) + "/1-1.txt");
    std::smatch m;
    if (std::regex_search(text, m, std::regex("# expect: (result [^\n]*)"))) expect = m[1];
    return text;
}

std::string flowScript(const std::string& levelLines) {
    return "@scene GameMainMenu\n30 tap start\n"
           "@scene GameWorldMenu\n30 tap chapter1\n"
           "@scene GameLevelMenu\n30 tap 1\n"
           "@scene GameLayer\n" +
           levelLines +
           "@scene OverDialog\n200 list-taps\n200 tap next\n"
           "@scene GameLayer\n10 list-taps\n";
}

size_t count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(ScriptFlow, FromTheLogoThroughOneOneWonByItsReplayIntoOneTwo) {
    TempDir t;
    std::string expect;
    writeFile(t / "flow.script", flowScript(replay(expect)));
    ASSERT_FALSE(expect.empty());
    auto r = runIronleap({"--headless", "--no-render", "--save", t / "save", "--script", t / "flow.script"});
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    // 1-1's line as its replay promises it, the result dialog's buttons, then 1-2 running with the
    // HUD's pause button to tap, and its "result none" when the script's tail ends the run.
    std::istringstream out(r.out);
    std::string won, result, level, none;
    std::getline(out, won);
    std::getline(out, result);
    std::getline(out, level);
    std::getline(out, none);
    EXPECT_EQ(won, expect);
    EXPECT_TRUE(std::regex_match(result, std::regex("taps GameLayer: .*\\bnext\\b.*"))) << result;
    EXPECT_EQ(level, "taps GameLayer: pause");
    EXPECT_TRUE(std::regex_match(none, std::regex("result none frames=\\d+"))) << r.out;
    EXPECT_EQ(count(r.err, "scene GameLayer\n"), 2u);
    EXPECT_NE(r.err.find("scene GameMainMenu\n"), std::string::npos);
    EXPECT_NE(r.err.find("scene GameWorldMenu\n"), std::string::npos);

    // The save holds 1-1 won with three stars and its chests, and 1-2 open.
    auto save = runIronleap({"--print-save", "--save", t / "save"});
    ASSERT_EQ(save.status, 0) << save.err;
    for (const char* entry :
         {"\nc1_level2\t1\n", "\nc1_level_1_chest1\t1\n", "\nc1_level_1_chest3\t1\n", "c1_level1_dfdsgdfgd\t3\n"})
        EXPECT_NE(save.out.find(entry), std::string::npos) << entry << "\n" << save.out;
}

// A session played in a window (here by a script, on the offscreen driver: a real window loop
// that nobody sees) and recorded there replays headless to the same result lines and the same
// save: the recording holds every screen's touches, not only a level's presses.
TEST(ScriptFlow, AWindowedSessionRecordingReplaysHeadlessThroughTwoLevels) {
    TempDir t;
    std::string expect;
    writeFile(t / "flow.script", flowScript(replay(expect)));
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto w = runIronleap({"--save", t / "window-save", "--script", t / "flow.script", "--record", t / "session.rec",
                          "--frames", "3400", "--seed", "3", "--window", "160x90"});
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(w.status, 0) << w.err.substr(w.err.size() > 3000 ? w.err.size() - 3000 : 0);
    const std::string rec = readFile(t / "session.rec");
    EXPECT_NE(rec.find("@scene GameMainMenu\n"), std::string::npos) << rec.substr(0, 2000);
    EXPECT_NE(rec.find(" touch down "), std::string::npos) << rec.substr(0, 2000);
    auto h = runIronleap({"--headless", "--no-render", "--save", t / "replay-save", "--script", t / "session.rec",
                          "--frames", "3400", "--seed", "3"});
    ASSERT_EQ(h.status, 0) << h.err.substr(h.err.size() > 3000 ? h.err.size() - 3000 : 0);
    // The window's run and the replay print the same result lines: 1-1 won (as the stored replay
    // wins it, its coins those of this seed), 1-2 stopped at the same frame.
    auto results = [](const std::string& out) {
        std::string lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("result ", 0) == 0) lines += line + "\n";
        return lines;
    };
    EXPECT_EQ(results(h.out), results(w.out)) << w.out << "---\n" << h.out;
    const std::string hash = expect.substr(expect.find(" frames="));
    EXPECT_NE(results(w.out).find(hash + "\nresult none frames="), std::string::npos) << w.out;
    auto a = runIronleap({"--print-save", "--save", t / "window-save"});
    auto b = runIronleap({"--print-save", "--save", t / "replay-save"});
    // The life clock ("%ld") is the wall clock's: the one entry two runs cannot share.
    auto withoutClock = [](const std::string& s) { return std::regex_replace(s, std::regex("%ld\t[0-9]+\n"), ""); };
    EXPECT_EQ(withoutClock(a.out), withoutClock(b.out));
}
