// Start-up on the real engine, headless: design resolution by frame size, tables, the first-run
// grants, the logo's hand-over, background and foreground, and the loading scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/core/SceneFlow.h"
#include "game/data/TableManager.h"
#include "game/data/UserData.h"
#include "host/HostActivity.h"
#include "support/GameDriver.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

using engine::Size;
using testsupport::GameDriver;
using testsupport::readLines;

namespace {

// Only the frame size is set here; the remaining options keep the driver's defaults.
GameDriver::Options frameOf(float w, float h) {
    GameDriver::Options o;
    o.frame = Size(w, h);
    return o;
}

// Gives an empty string when no scene is running, so a comparison against an expected name fails
// as a normal test failure instead of dereferencing null.
std::string sceneName(GameDriver& d) { return d.scene() ? d.scene()->getSceneName() : ""; }

}  // namespace

// Each case builds its own driver and app, so the resolution is chosen afresh from that case's
// frame. The last two cases expect neither branch word in the log.
TEST(Startup, DesignResolutionFollowsTheFrame) {
    struct Case {
        Size frame;
        Size design;
        const char* branch;
    } cases[] = {
        {{2048, 1536}, {1024, 768}, "ipad"}, {{1024, 600}, {1024, 768}, "ipad"}, {{1334, 750}, {1334, 750}, "iphone6"},
        {{1280, 720}, {1136, 640}, ""},      {{568, 320}, {1136, 640}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width);
        GameDriver d(frameOf(c.frame.width, c.frame.height));
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // Fixed height: the design height is kept, the width follows the frame's aspect ratio.
        Size design = d.view()->getDesignResolutionSize();
        EXPECT_FLOAT_EQ(design.height, c.design.height);
        // For example, a 1280x720 frame gives 640 * 1280 / 720 = 1137.8 and a 1024x600 frame gives
        // 768 * 1024 / 600 = 1310.7. The tolerance of 1 absorbs rounding of the width.
        EXPECT_NEAR(design.width, c.design.height * c.frame.width / c.frame.height, 1);
        EXPECT_EQ(d.view()->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
        char frameLine[64];
        // %f prints six decimals, so the first case looks for "frameszie 2048.000000 1536.000000".
        // The spelling has to match the logged text exactly.
        std::snprintf(frameLine, sizeof frameLine, "frameszie %f %f", c.frame.width, c.frame.height);
        EXPECT_TRUE(d.logContains(frameLine));
        // Comparing two booleans checks presence and absence alike. This relies on a new driver's
        // log not holding lines from earlier cases, since the iPad sizes run first.
        EXPECT_EQ(d.logContains("ipad"), std::string(c.branch) == "ipad");
        EXPECT_EQ(d.logContains("iphone6"), std::string(c.branch) == "iphone6");
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().size(), 1u);
        EXPECT_FLOAT_EQ(d.director()->getContentScaleFactor(), 1);
        EXPECT_DOUBLE_EQ(d.director()->getAnimationInterval(), 1.0 / 60);
    }
}

TEST(Startup, TablesGrantsOnceAndTheLogoHandsOverToTheMenu) {
    GameDriver d;
    {
        // The inner block destroys this app before the restarts below, so two delegates are never
        // alive together. The driver outlives it, which keeps the save directory usable.
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        for (const char* t : {"weapons", "WeaponTable", "HeroTable", "DecorationTable", "LifeTable"})
            EXPECT_NE(TableManager::Instance()->FindTable(t), nullptr) << t;
        EXPECT_EQ(UserData::getInstance()->isInGameWorldMenu(), 1);
        EXPECT_EQ(sceneName(d), "LogoLayer");
        d.step(35);  // 0.58 s
        EXPECT_EQ(sceneName(d), "LogoLayer");
        // The scene must change during these three frames: 35 steps are still the logo, 38 steps
        // (about 0.63 s) are already the menu.
        d.step(3);
        EXPECT_EQ(sceneName(d), "GameMainMenu");
    }
    UserData* data = UserData::getInstance();
    EXPECT_EQ(data->getCurrentCoins(), 1000);
    EXPECT_TRUE(data->isPassTheLevel("c1_level1"));
    EXPECT_TRUE(data->isBoughtWeaponIndex(0));
    EXPECT_FALSE(data->isBoughtWeaponIndex(1));
    EXPECT_GT(data->getLastTimeSecond(), 0);
    EXPECT_EQ(data->getCurrentLife(), 5);

    // However often the app starts again, and whatever was spent, nothing more is granted.
    data->addCurrentCoins(-400);
    for (int i = 0; i < 3; ++i) {
        AppDelegate again;
        ASSERT_TRUE(again.applicationDidFinishLaunching());
    }
    // Asked directly, the grant reports by its return value that it gave nothing this time.
    EXPECT_FALSE(AppDelegate::giveFirstRunGrants());
    EXPECT_EQ(data->getCurrentCoins(), 600);

    std::vector<std::string> journal = readLines(d.saveDir() + "analytics.jsonl");
    ASSERT_FALSE(journal.empty());
    EXPECT_NE(journal.front().find(R"("call":"start")"), std::string::npos);
    EXPECT_NE(journal.front().find(R"("channel":"KESTRA")"), std::string::npos);
}

TEST(Startup, BackgroundAndForeground) {
    GameDriver d;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto* audio = engine::SimpleAudioEngine::getInstance();
    // Drops the calls logged during launch, because the comparison below demands exactly these two
    // entries in this order.
    audio->clearLog();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(d.director()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(d.director()->isAnimating());
    EXPECT_EQ(audio->getLog(), (std::vector<std::string>{"pauseBackgroundMusic", "resumeBackgroundMusic"}));
    std::vector<std::string> journal = readLines(d.saveDir() + "analytics.jsonl");
    // Guards the indexing from the end; the background and foreground entries must be the last
    // two, after at least one earlier entry.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[journal.size() - 2], R"({"call":"background"})");
    EXPECT_EQ(journal.back(), R"({"call":"foreground"})");
}

TEST(Startup, HostExitEndsTheRunAfterTheEndHandler) {
    GameDriver d;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_TRUE(host::HostActivity::call("share"));
    EXPECT_TRUE(host::HostActivity::call("gamegift"));
    // An unknown method is refused with false, yet its name is still expected in the log below.
    EXPECT_FALSE(host::HostActivity::call("noSuchMethod"));
    EXPECT_FALSE(d.director()->isEnded());
    EXPECT_TRUE(host::HostActivity::call("exit"));
    EXPECT_TRUE(d.director()->isEnded());
    // Each line is looked up separately, so this proves that they were logged but not in which
    // order.
    for (const std::string& line :
         std::vector<std::string>{"host share", "host share: " + d.saveDir() + "screenshoot.jpg", "host gamegift",
                                  "host noSuchMethod", "host exit", "over end"})
        EXPECT_TRUE(d.logContains(line)) << line;
    // Being the last entry, the end call shows that nothing was journalled after it.
    EXPECT_EQ(readLines(d.saveDir() + "analytics.jsonl").back(), R"({"call":"end"})");
}

TEST(Startup, HeadlessRunsOfTheProgramGrantOnceAndShowTheSave) {
    testsupport::TempDir tmp;
    const std::string dir = tmp / "save";
    // Nothing has been saved yet: printing must still exit with 0 and write nothing.
    auto empty = testsupport::runIronleap({"--save", dir, "--print-save"});
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "");

    const std::string grants = "abcdefg\t1000\n";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // 100 frames are well past the 38 steps within which the logo gives way to the menu. The
        // second pass reuses the same directory and so starts from the first one's save.
        auto r = testsupport::runIronleap({"--headless", "--frames", "100", "--save", dir});
        ASSERT_EQ(r.status, 0) << r.err;
        size_t logo = r.err.find("scene LogoLayer");
        ASSERT_NE(logo, std::string::npos) << r.err;
        // Searching from the logo's position proves the order, not just that both scenes appeared.
        EXPECT_NE(r.err.find("scene GameMainMenu", logo), std::string::npos) << r.err;

        auto save = testsupport::runIronleap({"--save", dir, "--print-save"});
        ASSERT_EQ(save.status, 0) << save.err;
        // The tab and newline pin the whole value, so a second grant that raised 1000 to 2000
        // would fail on the second pass.
        for (const char* line :
             {"abcdefg\t1000\n", "c1_level1\t1\n", "sdfsdfsfb_0..uyfdgfdgdfg\t1\n", "wigerjw3435egdrfsgsd\t1\n"})
            EXPECT_NE(save.out.find(line), std::string::npos) << line << save.out;
        // The key is literally the text %ld; only the key and its tab are matched, so its value
        // may differ between runs.
        EXPECT_NE(save.out.find("%ld\t"), std::string::npos) << save.out;
    }
    std::vector<std::string> journal = readLines(dir + "/analytics.jsonl");
    // The count also shows that the --print-save runs add no journal entries.
    ASSERT_EQ(journal.size(), 4u);  // start and end of each run
    EXPECT_EQ(journal[0], R"({"call":"start","key":"","channel":"KESTRA"})");
    EXPECT_EQ(journal[1], R"({"call":"end"})");
}
