// The assists on the real game headless, each measured on a small test level with frame-exact
// presses: coyote time and jump buffering change the outcome only when on and only in time, half
// game speed takes twice the frames, the result shows a mark while an assist is on, and scripted
// plays (the replays) ignore the player's assists.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/actors/Hero.h"
#include "game/data/GameSettings.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"
#include "game/ui/OverDialog.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

using testsupport::GameDriver;
using Control = HudLayer::Control;

namespace {
struct Level {
    GameLayer* layer = nullptr;
    Hero* hero = nullptr;
    HudLayer* hud = nullptr;
};

Level enter(GameDriver& d, const char* name) {
    Level l;
    l.layer = testsupport::enterTestLevel(d, name);
    if (!l.layer) return l;
    l.hero = l.layer->getMyHero();
    l.hud = l.layer->hud;
    d.stepUntil([&] { return l.hero->isOnGround; }, 300);
    return l;
}

bool standing(const Hero* h) { return h->isOnGround || h->isOnPlatform; }

// Walks off the ledge, presses jump `late` frames after the hero left it: whether the jump was
// still the ground one (the air jump is left).
bool groundJumpAfterLedge(bool coyote, int late) {
    GameDriver d;
    GameSettings::current().coyoteTime = coyote;
    Level l = enter(d, "t_ledge");
    if (!l.layer) return false;
    l.hud->pressControl(Control::Right);
    EXPECT_TRUE(d.stepUntil([&] { return !standing(l.hero); }, 600));
    d.step(late);
    l.hud->pressControl(Control::Jump);
    d.step();
    EXPECT_GT(l.hero->velocity.y, 0);  // some jump happened either way
    return l.hero->isSecondJumpUsed == 0;
}

// Both jumps spent, jump pressed `early` frames before the landing (held), which comes `landing`
// frames after the air jump: whether the hero takes off again right after landing. `early` < 0
// measures the landing instead: frames from the air jump to the ground.
int jumpAgainOnLanding(bool buffer, int early, int landing = 0) {
    GameDriver d;
    GameSettings::current().jumpBuffer = buffer;
    Level l = enter(d, "t_flat");
    if (!l.layer) return -1;
    l.hud->pressControl(Control::Jump);
    d.step();
    l.hud->releaseControl(Control::Jump);
    d.step(12);
    l.hud->pressControl(Control::Jump);  // the air jump
    d.step();
    l.hud->releaseControl(Control::Jump);
    if (early < 0) {
        int frames = 0;
        while (!standing(l.hero) && frames < 600) {
            d.step();
            ++frames;
        }
        return frames;
    }
    d.step(landing - early);
    EXPECT_FALSE(standing(l.hero));
    l.hud->pressControl(Control::Jump);
    EXPECT_TRUE(d.stepUntil([&] { return standing(l.hero); }, early + 2));
    d.step(3);
    return !standing(l.hero) && l.hero->velocity.y > 0;
}

// Frames until the hero has run 300 points at `speed` per cent.
int framesToRun(GameDriver& d, Level& l) {
    const float x0 = l.hero->getPositionX();
    l.hud->pressControl(Control::Right);
    int frames = 0;
    while (l.hero->getPositionX() < x0 + 300 && frames < 2000) {
        d.step();
        ++frames;
    }
    return frames;
}
}  // namespace

TEST(Assists, CoyoteTimeAndJumpBufferingChangeTheOutcomeOnlyWhenOnAndInTime) {
    struct Case {
        bool on;
        int frames;  // late after the ledge / early before the landing
        bool helped;
    } coyote[] = {{false, 2, false}, {false, 12, false}, {true, 2, true}, {true, 12, false}},
      buffer[] = {{false, 3, false}, {false, 15, false}, {true, 3, true}, {true, 15, false}};
    for (const Case& c : coyote)
        EXPECT_EQ(groundJumpAfterLedge(c.on, c.frames), c.helped) << "coyote on=" << c.on << " late=" << c.frames;
    const int landing = jumpAgainOnLanding(false, -1);
    ASSERT_GT(landing, 20);
    for (const Case& c : buffer)
        EXPECT_EQ(jumpAgainOnLanding(c.on, c.frames, landing) == 1, c.helped)
            << "buffer on=" << c.on << " early=" << c.frames;
}

TEST(Assists, OffByDefaultHalfSpeedTakesTwiceTheFramesAndTheResultIsMarked) {
    EXPECT_FALSE(GameSettings().anyAssist());
    int frames[2] = {};
    const int speeds[2] = {100, 50};
    for (int i = 0; i < 2; ++i) {
        GameDriver d;
        GameSettings::current().gameSpeed = speeds[i];
        Level l = enter(d, "t_flat");
        ASSERT_NE(l.layer, nullptr);
        const bool assisted = speeds[i] != 100;
        EXPECT_EQ(d.director()->getScheduler()->getTimeScale(), speeds[i] / 100.0f);
        EXPECT_EQ(l.hero->coyoteWindow, 0);
        EXPECT_EQ(l.hero->jumpBufferWindow, 0);
        frames[i] = framesToRun(d, l);
        OverDialog::showOn(l.layer);
        EXPECT_EQ(d.findByName("assistMark") != nullptr, assisted) << speeds[i];
    }
    ASSERT_GT(frames[0], 20);
    EXPECT_NEAR(double(frames[1]) / frames[0], 2.0, 0.05) << frames[0] << " vs " << frames[1];
}

TEST(Assists, ScriptedPlaysIgnoreThePlayersAssists) {
    testsupport::TempDir assisted, plain;
    testsupport::writeFile(assisted / "walk.script", "0 press right\n");  // into the first pit
    {
        GameDriver::Options o;
        o.saveDir = assisted.path();
        GameDriver d(o);
        GameSettings s;
        s.coyoteTime = s.jumpBuffer = true;
        s.gameSpeed = 50;
        s.save();
    }
    std::string lines[2];
    const std::string saves[2] = {assisted.path(), plain.path()};
    for (int i = 0; i < 2; ++i) {
        auto r = testsupport::runIronleap({"--headless", "--no-render", "--save", saves[i], "--level", "1-3",
                                           "--script", assisted / "walk.script", "--frames", "3000"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_NE(r.out.find("result won=0"), std::string::npos) << r.out;
        lines[i] = r.out.substr(r.out.find("result"));
    }
    EXPECT_EQ(lines[0], lines[1]);
}
