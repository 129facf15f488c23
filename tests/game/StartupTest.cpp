// Start-up on the real engine, headless: design resolution by frame size, tables, the first-run
// grants, the logo's hand-over, background and foreground, and the loading scene.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/app/LoadingLayer.h"
#include "game/app/SceneFlow.h"
#include "game/data/TableManager.h"
#include "game/data/UserData.h"
#include "host/HostActivity.h"
#include "support/GameDriver.h"

using engine::Size;
using testsupport::GameDriver;

namespace {

GameDriver::Options frameOf(float w, float h) {
    GameDriver::Options o;
    o.frame = Size(w, h);
    return o;
}

std::string sceneName(GameDriver& d) { return d.scene() ? d.scene()->getSceneName() : ""; }

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

TEST(Startup, DesignResolutionFollowsTheFrame) {
    struct Case { Size frame; Size design; const char* branch; } cases[] = {
        {{2048, 1536}, {1024, 768}, "ipad"},
        {{1024, 600}, {1024, 768}, "ipad"},
        {{1334, 750}, {1334, 750}, "iphone6"},
        {{1280, 720}, {1136, 640}, ""},
        {{568, 320}, {1136, 640}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width);
        GameDriver d(frameOf(c.frame.width, c.frame.height));
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(d.view()->getDesignResolutionSize(), c.design);
        EXPECT_EQ(d.view()->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
        char frameLine[64];
        std::snprintf(frameLine, sizeof frameLine, "frameszie %f %f", c.frame.width, c.frame.height);
        EXPECT_TRUE(d.logContains(frameLine));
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
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        for (const char* t : {"weapons", "WeaponTable", "HeroTable", "DecorationTable", "LifeTable"})
            EXPECT_NE(TableManager::Instance()->FindTable(t), nullptr) << t;
        EXPECT_EQ(UserData::getInstance()->isInGameWorldMenu(), 1);
        EXPECT_EQ(sceneName(d), "LogoLayer");
        d.step(35);  // 0.58 s
        EXPECT_EQ(sceneName(d), "LogoLayer");
        d.step(3);
        EXPECT_EQ(sceneName(d), "MainMenuPlaceholder");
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
    audio->clearLog();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(d.director()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(d.director()->isAnimating());
    EXPECT_EQ(audio->getLog(), (std::vector<std::string>{"pauseBackgroundMusic", "resumeBackgroundMusic"}));
    std::vector<std::string> journal = readLines(d.saveDir() + "analytics.jsonl");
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
    EXPECT_FALSE(host::HostActivity::call("noSuchMethod"));
    EXPECT_FALSE(d.director()->isEnded());
    EXPECT_TRUE(host::HostActivity::call("exit"));
    EXPECT_TRUE(d.director()->isEnded());
    for (const std::string line : {"host share", "host share: " + d.saveDir() + "screenshoot.jpg", "host gamegift",
                                   "host noSuchMethod", "host exit", "over end"})
        EXPECT_TRUE(d.logContains(line)) << line;
    EXPECT_EQ(readLines(d.saveDir() + "analytics.jsonl").back(), R"({"call":"end"})");
}

TEST(LoadingLayer, LevelScaleFromTheFrameHeight) {
    struct Case { Size frame; float r; const char* log; } cases[] = {
        {{1280, 720}, 0.9f, "r1 0.900000 88"},  // 1152 x 648
        {{1920, 1080}, 0.6f, "r1 0.600000 59"}, // 1152 x 648
        {{800, 480}, 1.3f, "r2 1.300000 13"},   // 1040 x 624
        {{1024, 600}, 1.0f, "r2 1.000000 10"},
        {{1024, 768}, 1.0f, "r1 0.900000 83"},  // 921.6 <= 1024: back to 1
        {{1200, 640}, 1.0f, nullptr},
        {{1200, 719}, 1.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.height);
        GameDriver d;
        EXPECT_FLOAT_EQ(LoadingLayer::levelScale(c.frame), c.r);
        if (c.log) EXPECT_TRUE(d.logContains(c.log));
        else EXPECT_TRUE(d.logLines().empty());
    }
}

TEST(LoadingLayer, StartsExactlyOneLevelSceneAfterTheLastCompletion) {
    struct Case { int chapter; int images; } cases[] = {{1, 3}, {2, 6}, {3, 4}};
    int saved = BigLevel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        BigLevel = c.chapter;
        GameDriver d(frameOf(1280, 720));
        engine::Scene* scene = LoadingLayer::createScene();
        engine::RefPtr<LoadingLayer> layer(dynamic_cast<LoadingLayer*>(scene->getChildren().at(0)));
        d.run(scene);
        d.step();
        uint64_t started = d.director()->getScenesStarted();
        ASSERT_TRUE(d.stepUntil([&] { return sceneName(d) == "LevelScenePlaceholder"; }, 600));
        EXPECT_EQ(layer->getLoadedNum(), c.images);
        EXPECT_EQ(layer->getTotalLoadNum(), c.images);
        EXPECT_TRUE(d.logContains("totalLoadNum " + std::to_string(c.images)));
        d.step(60);
        EXPECT_EQ(d.director()->getScenesStarted(), started + 1);
        EXPECT_EQ(d.view()->getDesignResolutionSize(), Size(1152, 648));
        // A stray extra completion never starts a second level.
        layer->imageAsyncCallback(nullptr);
        d.step(2);
        EXPECT_EQ(d.director()->getScenesStarted(), started + 1);
    }
    BigLevel = saved;
}
