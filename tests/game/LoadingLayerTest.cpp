// The loading scene on the real engine, headless: the level's scale from the frame, exactly one
// level scene after the chapter's last texture has arrived, and the frame animation it spins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/LoadingLayer.h"
#include "game/core/SceneFlow.h"
#include "game/level/GameObjectFactory.h"
#include "support/GameDriver.h"

using engine::Size;
using testsupport::GameDriver;

namespace {
// Empty while no scene is running, so a wait loop can poll it from the first frame.
std::string sceneName(GameDriver& d) { return d.scene() ? d.scene()->getSceneName() : ""; }
GameDriver::Options frameOf(float w, float h) {
    GameDriver::Options o;
    o.frame = Size(w, h);
    return o;
}
}  // namespace

TEST(LoadingLayer, LevelScaleFromTheFrameHeight) {
    // r is the scale expected back and log the line expected with it. They can differ: at 1024 x
    // 768 the log holds 0.9, yet 1.0 is returned, because 1024 * 0.9 = 921.6 does not exceed 1024.
    struct Case {
        Size frame;
        float r;
        const char* log;
    } cases[] = {
        {{1280, 720}, 0.9f, "r1 0.900000 88"},                                          // 1152 x 648
        {{1920, 1080}, 0.6f, "r1 0.600000 59"},                                         // 1152 x 648
        {{800, 480}, 1.3f, "r2 1.300000 13"},                                           // 1040 x 624
        {{1024, 600}, 1.0f, "r2 1.000000 10"},  {{1024, 768}, 1.0f, "r1 0.900000 83"},  // 921.6 <= 1024: back to 1
        {{1200, 640}, 1.0f, nullptr},           {{1200, 719}, 1.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.height);
        // A new driver for each case: the last two frames expect an empty log, so lines from
        // earlier cases must not be in it.
        GameDriver d;
        EXPECT_FLOAT_EQ(LoadingLayer::levelScale(c.frame), c.r);
        if (c.log) EXPECT_TRUE(d.logContains(c.log));
        else EXPECT_TRUE(d.logLines().empty());
    }
}

// The views the level bot proves every level in are what these screens show.
TEST(LoadingLayer, LevelViewOfThePhonesAndTabletsTheLevelsAreProvedOn) {
    // The view is the frame times its scale: 2340 x 1080 at 0.6 gives 1404 x 648, and 568 x 320 is
    // doubled.
    struct Case {
        Size frame, view;
    } cases[] = {
        {{568, 320}, {1136, 640}},    // the default window: 16:9
        {{2340, 1080}, {1404, 648}},  // a 19.5:9 phone
        {{1024, 768}, {1024, 768}},   // a 4:3 tablet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width);
        const Size v = LoadingLayer::levelView(c.frame);
        // Compared without a tolerance, so the view has to come out in exact whole units.
        EXPECT_EQ(v.width, c.view.width);
        EXPECT_EQ(v.height, c.view.height);
    }
}

TEST(LoadingLayer, StartsExactlyOneLevelSceneAfterTheLastCompletion) {
    struct Case {
        int chapter;
        int images;
    } cases[] = {{1, 3}, {2, 6}, {3, 4}};
    int saved = BigLevel;
    std::string savedMap = currentMapName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        // createScene takes no arguments: the chapter and map reach it through these globals, so
        // both are set before the scene is made.
        BigLevel = c.chapter;
        currentMapName = "maps/c" + std::to_string(c.chapter) + "_level_1.tmx";
        GameDriver d(frameOf(1280, 720));
        engine::Scene* scene = LoadingLayer::createScene();
        // The reference keeps the loading layer alive after the level scene replaces its scene;
        // its counters are read and its callback is called after that.
        engine::RefPtr<LoadingLayer> layer(dynamic_cast<LoadingLayer*>(scene->getChildren().at(0)));
        d.run(scene);
        // Counts whole log lines equal to this text, so a second level start shows up as 2.
        auto levelStarts = [&] { return std::count(d.logLines().begin(), d.logLines().end(), "scene GameLayer"); };
        // The bound makes a load that never finishes fail the test instead of hanging it.
        ASSERT_TRUE(d.stepUntil([&] { return sceneName(d) == "GameLayer"; }, 600));
        EXPECT_EQ(layer->getLoadedNum(), c.images);
        EXPECT_EQ(layer->getTotalLoadNum(), c.images);
        EXPECT_TRUE(d.logContains("totalLoadNum " + std::to_string(c.images)));
        // 1280 x 720 at the scale 0.9.
        EXPECT_EQ(d.view()->getDesignResolutionSize(), Size(1152, 648));
        // A stray extra completion never starts a second level.
        layer->imageAsyncCallback(nullptr);
        // Gives a wrongly requested second scene time to start and be logged before the count.
        d.step(60);
        EXPECT_EQ(levelStarts(), 1);
    }
    BigLevel = saved;
    currentMapName = savedMap;
}

TEST(GameObjectFactory, FrameAnimationFromAPattern) {
    GameDriver d;
    engine::Texture2D* tex = engine::Texture2D::create();
    // Registers bounce1.png to bounce3.png in the cache, the names the %d pattern has to produce;
    // no picture files are needed.
    for (int i = 1; i <= 3; ++i)
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(tex, engine::Rect(0, 0, 4, 4)),
            "bounce" + std::to_string(i) + ".png");
    engine::Animate* once = GameObjectFactory::getAnimation(3, "bounce%d.png", 0.1f, 1, false, true);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->getAnimation()->getFrames().size(), 3u);
    // Three frames of 0.1 s each; the tolerance absorbs float rounding.
    EXPECT_NEAR(once->getDuration(), 0.3f, 1e-5);
    EXPECT_EQ(once->getAnimation()->getLoops(), 1);
    EXPECT_TRUE(once->getAnimation()->getRestoreOriginalFrame());
    // With 2 as both first and fourth argument a single frame is left, so the first argument alone
    // is not the frame count. The true in fifth place makes the loop count negative, where false
    // gave 1.
    engine::Animate* forever = GameObjectFactory::getAnimation(2, "bounce%d.png", 0.1f, 2, true, false);
    EXPECT_EQ(forever->getAnimation()->getFrames().size(), 1u);
    EXPECT_LT(forever->getAnimation()->getLoops(), 0);
    EXPECT_FALSE(forever->getAnimation()->getRestoreOriginalFrame());
    // The cache is shared by the whole process; dropping it keeps the bounce frames out of later
    // tests.
    engine::SpriteFrameCache::destroyInstance();
}
