// A page view turns only when a swipe goes past its threshold (a custom one in points, or half its
// width), tells its listeners once per turn, and scrollToPage slides the chosen page into view.
// Driven with real touches through the running scene.
#include <gtest/gtest.h>

#include "engine/scene/PageView.h"
#include "engine/scene/Scene.h"
#include "support/GameDriver.h"

using namespace engine;
using testsupport::GameDriver;

namespace {

struct Fixture {
    GameDriver game;
    PageView* view = nullptr;
    int turns = 0;

    explicit Fixture(float customThreshold) {
        Scene* scene = Scene::create();
        view = PageView::create();
        view->setContentSize(Size(300, 200));
        view->setPosition(100, 50);
        for (int i = 0; i < 3; ++i) {
            Node* page = Node::create();
            page->setContentSize(Size(300, 200));
            view->addPage(page);
        }
        if (customThreshold > 0) view->setCustomScrollThreshold(customThreshold);
        view->addEventListener([this](PageView*, PageView::EventType) { ++turns; });
        scene->addChild(view);
        game.run(scene);
        game.step();
    }
    // A swipe over the view's middle, dx points, in five moves; then time to settle.
    void swipe(float dx) {
        Vec2 p(250, 150);
        game.touchDown(p);
        game.step();
        for (int i = 1; i <= 5; ++i) {
            game.touchMove(p + Vec2(dx * static_cast<float>(i) / 5, 0));
            game.step();
        }
        game.touchUp(p + Vec2(dx, 0));
        game.step(30);
    }
    // Where the current page's left edge is on screen: the view's left edge once settled.
    float pageLeft(size_t i) const { return view->getPage(i)->convertToWorldSpace(Vec2()).x; }
};

}  // namespace

TEST(PageView, TurnsOnlyPastItsThreshold) {
    struct Case {
        const char* name;
        float threshold;  // 0: the default, half the width (150)
        float swipes[2];
        size_t page;
        int turns;
    } cases[] = {
        {"short of the custom threshold", 100, {-90, 0}, 0, 0},
        {"past it", 100, {-110, 0}, 1, 1},
        {"and back", 100, {-110, 110}, 0, 2},
        {"no page before the first", 100, {200, 0}, 0, 0},
        {"the default needs half the width", 0, {-110, -160}, 1, 1},
    };
    for (const Case& c : cases) {
        Fixture f(c.threshold);
        for (float dx : c.swipes)
            if (dx != 0) f.swipe(dx);
        EXPECT_EQ(f.view->getCurrentPageIndex(), c.page) << c.name;
        EXPECT_EQ(f.turns, c.turns) << c.name;
        EXPECT_NEAR(f.pageLeft(c.page), 100, 0.01) << c.name << ": the page settles in the view";
    }
}

TEST(PageView, ScrollToPageSlidesItIn) {
    Fixture f(100);
    f.view->scrollToPage(2);
    EXPECT_EQ(f.view->getCurrentPageIndex(), 2u);
    EXPECT_EQ(f.turns, 1);
    f.game.step(5);
    EXPECT_GT(f.pageLeft(2), 100.5f);  // on its way
    f.game.step(20);
    EXPECT_NEAR(f.pageLeft(2), 100, 0.01);
    f.view->scrollToPage(7);  // clamped to the last page: no turn
    EXPECT_EQ(f.turns, 1);
}
