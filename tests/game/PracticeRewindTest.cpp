// The practice rewind on the real game: with the assist on, holding the rewind key brings the
// level back to the frames it went through (the same state, hash for hash), and play goes on from
// there when it is let go; it is never there without the assist or in a scripted or bot run; and
// in a real X window (Xvfb, xdotool) holding R takes the level's frames back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>

#include "engine/event/KeyCode.h"
#include "engine/memory/LevelArena.h"
#include "game/data/GameSettings.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "game/level/PracticeRewind.h"
#include "game/level/ResultReport.h"
#include "game/ui/HudLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

using engine::KeyCode;
using testsupport::GameDriver;

namespace {

uint64_t hashNow() { return ResultReport::stateHash(gameLayer); }

GameDriver::Options inArena() {
    GameDriver::Options o;
    o.noRender = true;
    o.levelArena = true;
    return o;
}

GameLayer* enter(GameDriver& d, int chapter, int level) {
    engine::LevelArenaScope arena;
    return testsupport::enterLevel(d, chapter, level);
}

TEST(PracticeRewind, HoldingTheKeyBringsBackTheFramesPlayedAndPlayGoesOnFromThere) {
    GameDriver d(inArena());
    GameSettings::current().practiceRewind = true;
    ASSERT_TRUE(enter(d, 1, 1));
    ASSERT_TRUE(PracticeRewind::armed());
    ASSERT_NE(gameLayer->hud->rewindButton, nullptr) << "the touch button shows while the assist is on";
    {
        engine::LevelArenaScope arena;
        gameLayer->hud->pressControl(HudLayer::Control::Right);
    }
    std::map<long, uint64_t> played;  // the hash after each level frame
    for (int i = 0; i < 150; ++i) {
        d.step();
        played[gameLayer->framesInLevel] = hashNow();
    }
    ASSERT_NE(played.begin()->second, played.rbegin()->second) << "the hero did not move";
    ASSERT_GE(PracticeRewind::stored(), 15);  // one every ten frames
    const long newest = PracticeRewind::newestFrame();

    d.keyDown(KeyCode::KEY_R);
    d.step();
    EXPECT_EQ(gameLayer->framesInLevel, newest);
    EXPECT_EQ(hashNow(), played[newest]);
    d.step(20);  // ten more snapshots back
    const long back = gameLayer->framesInLevel;
    EXPECT_LT(back, newest - 50);
    EXPECT_EQ(hashNow(), played[back]) << "level frame " << back;

    d.keyUp(KeyCode::KEY_R);
    d.step();
    const long resumed = gameLayer->framesInLevel;
    EXPECT_EQ(hashNow(), played[resumed]) << "level frame " << resumed;
    d.step(30);
    EXPECT_EQ(gameLayer->framesInLevel, resumed + 30) << "play goes on once the key is let go";
    EXPECT_FALSE(PracticeRewind::held());
}

// On a touch screen: a finger held on the HUD's rewind button rewinds, and lifting it plays on; the
// controls under the finger's half of the screen do not take it.
TEST(PracticeRewind, AFingerOnTheHudButtonRewindsUntilItLifts) {
    GameDriver d(inArena());
    GameSettings::current().practiceRewind = true;
    ASSERT_TRUE(enter(d, 1, 1));
    ASSERT_NE(gameLayer->hud->rewindButton, nullptr);
    d.step(100);
    const long before = gameLayer->framesInLevel;
    const engine::Vec2 button = GameDriver::centreOf(gameLayer->hud->rewindButton);
    d.touchDown(button, 3);
    d.step(6);
    EXPECT_LE(gameLayer->framesInLevel, before - 15) << "the finger did not take the level back";
    EXPECT_FALSE(gameLayer->hud->isPressed(HudLayer::Control::Jump));
    EXPECT_FALSE(gameLayer->hud->isPressed(HudLayer::Control::Attack));
    d.touchUp(button, 3);
    d.step();
    const long resumed = gameLayer->framesInLevel;
    d.step(10);
    EXPECT_EQ(gameLayer->framesInLevel, resumed + 10);
}

// Where the rewind is not: the assist off, and plays that must stay true to the game (a script
// being played or recorded, the level bot's input).
TEST(PracticeRewind, IsOffWithoutTheAssistAndInScriptedRecordedAndBotRuns) {
    struct Case {
        const char* what;
        bool assist;
        void (*setUp)();
    } cases[] = {
        {"assist off", false, [] {}},
        {"a script playing", true, [] { LevelSession::options().scriptPath = "play.script"; }},
        {"a recording", true, [] { LevelSession::options().recordPath = "play.rec"; }},
        {"the level bot", true, [] { LevelSession::setFrameInput([](GameLayer*) {}); }},
    };
    for (const Case& c : cases) {
        GameDriver d(inArena());
        GameSettings::current().practiceRewind = c.assist;
        {
            engine::LevelArenaScope arena;
            LevelSession::reset();
            c.setUp();
            LevelSession::startLevel(1, 1);
        }
        ASSERT_TRUE(d.stepUntil([] { return gameLayer && gameLayer->hud; }, 600)) << c.what;
        EXPECT_FALSE(PracticeRewind::armed()) << c.what;
        EXPECT_EQ(gameLayer->hud->rewindButton, nullptr) << c.what;
        d.step(30);
        const long before = gameLayer->framesInLevel;
        d.keyDown(KeyCode::KEY_R);
        d.step(10);
        EXPECT_EQ(gameLayer->framesInLevel, before + 10) << c.what << ": the level went back";
        d.keyUp(KeyCode::KEY_R);
        engine::LevelArenaScope arena;
        LevelSession::reset();
    }
}

bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// In a real X window: the player runs right, holds R for a second and lets go; the level's trace
// (one line per level frame played) shows the frames going back and on again.
TEST(PracticeRewind, HoldingRInAnXWindowTakesTheLevelBack) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/packages.txt)";
    testsupport::TempDir t;
    {
        GameDriver::Options o;
        o.saveDir = t / "save";
        GameDriver d(o);
        GameSettings s;
        s.practiceRewind = true;
        s.save();
    }
    // An X server of the test's own, on a display it picks itself.
    const std::string displayFile = t / "display";
    int xPid = -1;
    if (FILE* p = ::popen(
            ("Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>" + displayFile + " >/dev/null 2>&1 & echo $!")
                .c_str(),
            "r")) {
        if (std::fscanf(p, "%d", &xPid) != 1) xPid = -1;
        ::pclose(p);
    }
    std::string display;
    for (int i = 0; i < 100 && xPid > 0 && display.empty(); ++i) {
        const std::string n = testsupport::readFile(displayFile);
        if (!n.empty() && n.back() == '\n') display = ":" + n.substr(0, n.size() - 1);
        else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const std::string player = "sh -c 'export DISPLAY=" + display +
                               "; W=$(xdotool search --sync --onlyvisible --name . | head -n 1); sleep 2;"
                               " xdotool keydown --window $W Right; sleep 2; xdotool keydown --window $W r; sleep 1;"
                               " xdotool keyup --window $W r; sleep 1; xdotool keyup --window $W Right'"
                               " >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(player.c_str()), 0);
    testsupport::RunControl window;
    window.env = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    auto run = testsupport::runIronleap(
        {"--save", t / "save", "--level", "1-1", "--trace", t / "trace.tsv", "--frames", "560", "--window", "568x320"},
        window);
    ::kill(xPid, SIGTERM);
    ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    std::istringstream trace(testsupport::readFile(t / "trace.tsv"));
    std::string line;
    std::getline(trace, line);  // the header
    long last = -1, wentBack = 0, deepest = 0;
    while (std::getline(trace, line)) {
        const long frame = std::atol(line.c_str());
        if (frame < last) {
            ++wentBack;
            deepest = std::max(deepest, last - frame);
        }
        last = frame;
    }
    EXPECT_GT(wentBack, 3) << "the level's frames never went back";
    EXPECT_GE(deepest, PracticeRewind::kEveryFrames) << "went back " << deepest << " frames at most";
}

}  // namespace
