/*
 * Checks when the director switches scenes, what it calls them, and what pausing or stopping it
 * does to updates and frame counts; then how a view maps a window to the design area. The director
 * tests run whole frames through GameDriver and read results from a scene that counts its updates
 * and replaces itself on the second. The view tests set the frame size first and the design
 * resolution after it, then compare sizes, viewport and converted points with worked values.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/GameDriver.h"

using namespace engine;
using testsupport::GameDriver;

namespace {
struct TitleLayer : Node {
    bool init() override { return true; }
};
// Counts its updates and asks for its own replacement on the second. The test for equality keeps
// it from asking again, should it be updated once more.
struct ReplacingScene : Scene {
    int updates = 0;
    bool init() override {
        Scene::init();
        scheduleUpdate();
        return true;
    }
    void update(float) override {
        // Replacing itself from its own update must be safe: the switch waits for the frame's end.
        if (++updates == 2) Director::getInstance()->replaceScene(Scene::create());
    }
};
}  // namespace

TEST(Director, SceneSwitchHappensAtTheEndOfTheFrameAndIsLogged) {
    GameDriver game;
    auto* first = createAutoreleased<ReplacingScene>();
    game.run(first);
    EXPECT_EQ(game.scene(), first);
    EXPECT_TRUE(game.logContains("scene ReplacingScene"));
    // Holds the replaced scene, so that its state can still be read after the director has let go
    // of it.
    RefPtr<Scene> keep(first);
    game.step();
    EXPECT_EQ(game.scene(), first);
    game.step();
    EXPECT_NE(game.scene(), first);
    EXPECT_FALSE(first->isRunning());
    // The second update ran to its end before the switch took place.
    EXPECT_EQ(first->updates, 2);
    game.step(3);
    EXPECT_EQ(first->updates, 2);  // the old scene was cleaned up: no more updates
    EXPECT_EQ(game.director()->getScenesStarted(), 2u);
}

TEST(Director, SceneNames) {
    GameDriver game;
    Scene* plain = Scene::create();
    EXPECT_EQ(plain->getSceneName(), "Scene");
    plain->addChild(Node::create());
    plain->addChild(createAutoreleased<TitleLayer>());
    // The plain Node added first does not count; the name comes from the child with a type of its
    // own.
    EXPECT_EQ(plain->getSceneName(), "TitleLayer");  // the layer that the scene wraps
    EXPECT_EQ(createAutoreleased<ReplacingScene>()->getSceneName(), "ReplacingScene");
}

TEST(Director, PauseFreezesUpdatesAndStoppedAnimationSkipsFrames) {
    GameDriver game;
    auto* s = createAutoreleased<ReplacingScene>();
    game.run(s);
    game.director()->pause();
    game.step(5);
    EXPECT_EQ(s->updates, 0);
    // Paused frames still count as frames; they just bring no updates. While the animation is
    // stopped, as below, the count stands still too.
    EXPECT_EQ(game.director()->getTotalFrames(), 5u);
    game.director()->resume();
    game.director()->stopAnimation();
    game.step(5);
    EXPECT_EQ(game.director()->getTotalFrames(), 5u);
    game.director()->startAnimation();
    game.step();
    EXPECT_EQ(s->updates, 1);
}

TEST(GLView, ResolutionPolicies) {
    GameDriver game;  // drains the views at the end
    // On the 4:3 tablet the scale is 768 / 640 = 1.2, and 1024 / 1.2 = 853.3 is rounded up to 854.
    // The viewport is then 854 x 1.2 = 1024.8 wide, and centring it gives x = -0.4. NO_BORDER
    // takes the larger scale, 4: the viewport is 2000 wide, and the window shows 1000 / 4 = 250
    // design units starting at 125.
    struct Case {
        ResolutionPolicy policy;
        Size frame, design;
        Size winSize, visibleSize;
        Vec2 visibleOrigin;
        Rect viewport;
    } cases[] = {
        // The game's own: fixed height on the desktop frame and on a 4:3 tablet.
        {ResolutionPolicy::FIXED_HEIGHT, {568, 320}, {1136, 640}, {1136, 640}, {1136, 640}, {0, 0}, {0, 0, 568, 320}},
        {ResolutionPolicy::FIXED_HEIGHT,
         {1024, 768},
         {1136, 640},
         {854, 640},
         {854, 640},
         {0, 0},
         {-0.4f, 0, 1024.8f, 768}},
        {ResolutionPolicy::FIXED_WIDTH, {1000, 1000}, {500, 250}, {500, 500}, {500, 500}, {0, 0}, {0, 0, 1000, 1000}},
        {ResolutionPolicy::SHOW_ALL, {1000, 1000}, {500, 250}, {500, 250}, {500, 250}, {0, 0}, {0, 250, 1000, 500}},
        {ResolutionPolicy::NO_BORDER,
         {1000, 1000},
         {500, 250},
         {500, 250},
         {250, 250},
         {125, 0},
         {-500, 0, 2000, 1000}},
        {ResolutionPolicy::EXACT_FIT, {1000, 1000}, {500, 250}, {500, 250}, {500, 250}, {0, 0}, {0, 0, 1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "policy " << static_cast<int>(c.policy) << " frame " << c.frame.width);
        GLView* v = GLView::create("t");
        v->setFrameSize(c.frame.width, c.frame.height);
        v->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_EQ(v->getDesignResolutionSize(), c.winSize);
        EXPECT_EQ(v->getVisibleSize(), c.visibleSize);
        EXPECT_EQ(v->getVisibleOrigin(), c.visibleOrigin);
        Rect vp = v->getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 0.01);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 0.01);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 0.01);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 0.01);
    }
}

TEST(GLView, WindowPointsMapToDesignAndResizeKeepsTheDesignArea) {
    GameDriver game;
    GLView* v = GLView::create("t");
    v->setFrameSize(568, 320);
    v->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(v->convertFramePointToDesign(0, 0), Vec2(0, 640));      // window top-left
    // Window y runs down and design y runs up: at scale 2, x is 284 x 2 = 568 and y is 640 - 320 x
    // 2 = 0.
    EXPECT_EQ(v->convertFramePointToDesign(284, 320), Vec2(568, 0));  // bottom middle
    v->resizeFrame(1136, 1136);  // a square window: same design area, letterboxed top and bottom
    EXPECT_EQ(v->getDesignResolutionSize(), Size(1136, 640));
    // The width limits the scale to 1, which leaves 1136 - 640 = 496 pixels of height, 248 on each
    // side.
    EXPECT_EQ(v->getViewPortRect(), Rect(0, 248, 1136, 640));
    EXPECT_EQ(v->convertFramePointToDesign(568, 248 + 320), Vec2(568, 320));
}
