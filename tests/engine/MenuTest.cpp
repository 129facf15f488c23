/*
 * Presses, slides and releases touches on menus and checks which item fires, which picture shows
 * and whether the touch reaches a listener behind the menu. MenuStage runs a two-button menu and
 * counts in belowBegan the touches that the menu let through, while pressed collects the names of
 * fired items. The last test builds its own label menu, because it checks positions and a callback
 * that removes the menu.
 */
#include <gtest/gtest.h>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "support/GameDriver.h"

using namespace engine;
using testsupport::GameDriver;

namespace {
Node* box(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// A menu of two 100x40 picture buttons laid out side by side, 20 apart, centred on the screen
// (284, 160): "a" spans x 174..274, "b" 294..394, both y 140..180.
struct MenuStage {
    GameDriver game;
    std::vector<std::string> pressed;
    // a has a third picture, shown while it is disabled; b is made without one.
    MenuItemSprite* a =
        MenuItemSprite::create(box(100, 40), box(100, 40), box(100, 40), [this](Ref*) { pressed.push_back("a"); });
    MenuItemSprite* b = MenuItemSprite::create(box(100, 40), box(100, 40), [this](Ref*) { pressed.push_back("b"); });
    Menu* menu = Menu::create(a, b);
    int belowBegan = 0;

    MenuStage() {
        Scene* scene = Scene::create();
        scene->addChild(menu, 1);
        menu->alignItemsHorizontallyWithPadding(20);
        // A fixed priority of 1 puts this listener after the menu's, so it counts only touches the
        // menu did not swallow.
        auto* below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, Event*) {
            ++belowBegan;
            return true;
        };
        game.director()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
        game.run(scene);
    }
};
}  // namespace

TEST(Menu, PressSlideAndReleaseActivateTheItemUnderTheFinger) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // down, moves..., up at the last point
        std::vector<std::string> pressed;
        int belowBegan;
    } cases[] = {
        {"tap a", {{224, 160}}, {"a"}, 0},
        {"tap b's edge", {{294, 140}}, {"b"}, 0},
        {"slide a to b", {{224, 160}, {300, 170}}, {"b"}, 0},
        {"slide off", {{224, 160}, {224, 260}}, {}, 0},
        {"miss", {{284, 160}}, {}, 1},  // the gap between the buttons: the touch falls through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuStage s;
        s.game.touchDown(c.path.front());
        s.game.step();
        // Point 0 was the press, so a one-point path has no moves and is released where it began.
        for (size_t i = 1; i < c.path.size(); ++i) s.game.touchMove(c.path[i]);
        s.game.touchUp(c.path.back());
        s.game.step();
        EXPECT_EQ(s.pressed, c.pressed);
        EXPECT_EQ(s.belowBegan, c.belowBegan);
        EXPECT_FALSE(s.a->isSelected());
        EXPECT_FALSE(s.b->isSelected());
    }
}

TEST(Menu, PicturesFollowStateAndDisabledOrHiddenItemsIgnoreTouches) {
    MenuStage s;
    s.game.touchDown({224, 160});
    s.game.step();
    EXPECT_TRUE(s.a->isSelected());
    EXPECT_TRUE(s.a->getSelectedImage()->isVisible());
    EXPECT_FALSE(s.a->getNormalImage()->isVisible());
    s.game.touchUp({224, 160});
    s.game.step();
    EXPECT_TRUE(s.a->getNormalImage()->isVisible());

    s.a->setEnabled(false);
    EXPECT_TRUE(s.a->getDisabledImage()->isVisible());
    s.game.tap({224, 160});
    s.b->setVisible(false);
    s.game.tap({344, 160});
    // b is shown again so that the last tap is refused because of the hidden menu alone.
    s.b->setVisible(true);
    s.menu->setVisible(false);
    s.game.tap({344, 160});
    EXPECT_EQ(s.pressed, std::vector<std::string>{"a"});  // only the first press
    // The taps on disabled a, on hidden b and on the hidden menu each fall through, which makes 3.
    // The first press was taken by the menu and does not count.
    EXPECT_EQ(s.belowBegan, 3);
}

TEST(Menu, VerticalAlignmentAndALabelItemThatRemovesItsMenu) {
    GameDriver game;
    Scene* scene = Scene::create();
    MenuItemLabel* yes = MenuItemLabel::create(box(60, 30));
    MenuItemLabel* no = MenuItemLabel::create(box(40, 50));
    Menu* menu = Menu::create(yes, no);
    menu->alignItemsVerticallyWithPadding(10);  // total height 90: yes centred at +30, no at -20
    // The 90 points run from +45 down to -45: yes sits at 45 - 30 / 2 = 30, no at 45 - 30 - 10 -
    // 50 / 2 = -20.
    EXPECT_EQ(yes->getPosition(), Vec2(0, 30));
    EXPECT_EQ(no->getPosition(), Vec2(0, -20));
    scene->addChild(menu);
    game.run(scene);
    bool closed = false;
    // Removes the menu while its own item is still being activated; closed is set after that, so
    // it shows that the callback ran to its end.
    no->setCallback([&](Ref* sender) {
        EXPECT_EQ(sender, no);
        menu->removeFromParent();
        closed = true;
    });
    // The menu's centre (284, 160) plus the offset of no, (0, -20).
    game.touchDown({284, 140});
    game.step();
    EXPECT_FLOAT_EQ(no->getScale(), 1.2f);
    game.touchUp({284, 140});
    game.step();
    EXPECT_TRUE(closed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
