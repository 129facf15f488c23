/*
 * Plays touches, key presses and custom events into a running game and checks which listeners hear
 * them, in what order, and which are cut off. Stage holds a scene with three nodes and registers
 * listeners that write to one shared log, so a touch test acts, steps the game and compares the
 * log with the sequence it expects. Each test builds its own Stage, and the table test one per
 * row, so listeners and log entries do not carry over.
 */
#include <gtest/gtest.h>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/GameDriver.h"

using namespace engine;
using testsupport::GameDriver;

namespace {

// A scene with three full-screen nodes; drawing order back, middle, front (by z, not insertion).
struct Stage {
    // Members are built in declaration order, so the game is up before the scene and nodes below
    // are created.
    GameDriver game;
    Scene* scene = Scene::create();
    Node* back = Node::create();
    Node* middle = Node::create();
    Node* front = Node::create();
    std::vector<std::string> log;

    Stage() {
        scene->addChild(front, 3);
        scene->addChild(back, 1);
        scene->addChild(middle, 2);
        game.run(scene);
    }
    EventDispatcher* events() { return game.director()->getEventDispatcher(); }

    // Claims when `claim`; every callback is logged as "<name>:<phase>".
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The callbacks run after listen() has returned, so name and claim are copied; this is
        // only a pointer, so a Stage must stay where it was built.
        l->onTouchBegan = [=, this](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [=, this](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [=, this](Touch*, Event*) { log.push_back(name + ":ended"); };
        // With a null node the listener comes back unregistered, ready for the caller to add it
        // with a fixed priority.
        if (node) events()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    void drag() {
        game.touchDown({10, 10});
        game.touchMove({20, 20});
        game.touchUp({20, 20});
        game.step();
    }
};

}  // namespace

TEST(EventDispatcher, FixedNegativeThenFrontMostThenFixedPositive) {
    Stage s;
    s.listen(s.back, "back", false, false);
    s.listen(s.front, "front", false, false);
    s.listen(s.middle, "middle", false, false);
    // Added as 5, -1, 2 but heard as -1, the scene nodes, 2, 5: the number decides, not the order
    // of adding. No listener claims or swallows, so the touch gets through to all six.
    s.events()->addEventListenerWithFixedPriority(s.listen(nullptr, "fixed+5", false, false), 5);
    s.events()->addEventListenerWithFixedPriority(s.listen(nullptr, "fixed-1", false, false), -1);
    s.events()->addEventListenerWithFixedPriority(s.listen(nullptr, "fixed+2", false, false), 2);
    s.game.touchDown({1, 1});
    s.game.step();
    EXPECT_EQ(s.log, (std::vector<std::string>{"fixed-1:began", "front:began", "middle:began", "back:began",
                                               "fixed+2:began", "fixed+5:began"}));
    // Reordering the scene reorders dispatch.
    s.log.clear();
    s.back->setLocalZOrder(10);
    s.game.touchUp({1, 1});
    s.game.touchDown({1, 1}, 1);
    s.game.step();
    // Nobody claimed the first touch, so its release logs nothing. Entry 0 is then fixed-1 for the
    // new touch, and entry 1 is back, whose z of 10 now beats front's 3.
    EXPECT_EQ(s.log[1], "back:began");
}

TEST(EventDispatcher, ClaimAndSwallow) {
    struct Case {
        bool frontClaims, frontSwallows;
        std::vector<std::string> expected;
        int allAtOnceTouches;  // touches the all-at-once listener saw began
    } cases[] = {
        // Claimed and swallowed: nothing below sees the touch; moved/ended go to the claimer.
        {true, true, {"front:began", "front:moved", "front:ended"}, 0},
        // Claimed, not swallowed: below still sees began, and claims its own.
        {true, false, {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}, 1},
        // Not claimed: a swallowing listener lets it through; it gets no moved/ended.
        {false, true, {"front:began", "back:began", "back:moved", "back:ended"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "claims " << c.frontClaims << " swallows " << c.frontSwallows);
        Stage s;
        s.listen(s.front, "front", c.frontClaims, c.frontSwallows);
        // back claims without swallowing, so its claim does not hide the touch from the
        // all-at-once listener behind it; only front's settings change the count.
        s.listen(s.back, "back", true, false);
        int allBegan = 0;
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) { allBegan += static_cast<int>(t.size()); };
        s.events()->addEventListenerWithFixedPriority(all, 1);
        s.drag();
        EXPECT_EQ(s.log, c.expected);
        EXPECT_EQ(allBegan, c.allAtOnceTouches);
    }
}

TEST(EventDispatcher, PausedDetachedAndRemovedListenersGetNothing) {
    Stage s;
    s.listen(s.front, "paused", true, true);
    s.front->pause();
    s.listen(Node::create(), "detached", true, true);  // its node is in no scene
    Node* hidden = Node::create();
    s.listen(hidden, "offstage", true, true);
    Scene* other = Scene::create();
    other->addChild(hidden);  // in a scene that is not running
    auto* victim = s.listen(s.back, "victim", true, false);
    auto* remover = s.listen(s.middle, "remover", false, false);
    // Replaces the callback set by listen(). middle is asked before back, and returning false lets
    // the touch go on, so victim's silence comes from its removal alone.
    remover->onTouchBegan = [&](Touch*, Event*) {
        s.log.push_back("remover:began");
        s.events()->removeEventListener(victim);
        s.listen(s.back, "newcomer", true, false);  // added during dispatch: from the next touch on
        return false;
    };
    s.drag();
    EXPECT_EQ(s.log, (std::vector<std::string>{"remover:began"}));
    s.log.clear();
    s.front->resume();
    s.drag();
    // front claims and swallows this touch, so remover is not reached a second time, and neither
    // is newcomer.
    EXPECT_EQ(s.log, (std::vector<std::string>{"paused:began", "paused:moved", "paused:ended"}));
}

TEST(EventDispatcher, ClaimerRemovedMidTouchLosesTheRest) {
    Stage s;
    s.listen(s.front, "front", true, true);
    s.game.touchDown({5, 5});
    // Delivers the began, so front holds the claim before its node leaves the scene.
    s.game.step();
    s.front->removeFromParent();
    s.game.touchMove({6, 6});
    s.game.touchUp({6, 6});
    s.game.step();
    EXPECT_EQ(s.log, (std::vector<std::string>{"front:began"}));
    EXPECT_EQ(s.game.view()->getActiveTouchCount(), 0u);
}

TEST(EventDispatcher, KeysAndCustomEvents) {
    Stage s;
    std::vector<std::string> got;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { got.push_back("down " + std::to_string(static_cast<int>(k))); };
    keys->onKeyReleased = [&](KeyCode k, Event* e) {
        got.push_back("up " + std::to_string(static_cast<int>(k)));
        e->stopPropagation();
    };
    s.events()->addEventListenerWithSceneGraphPriority(keys, s.front);
    auto* lower = EventListenerKeyboard::create();
    // lower has no press callback and its priority puts it after the scene listeners, so a release
    // that was not stopped would show up as an extra "lower up".
    lower->onKeyReleased = [&](KeyCode, Event*) { got.push_back("lower up"); };
    s.events()->addEventListenerWithFixedPriority(lower, 1);
    s.game.pressKey(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(got, (std::vector<std::string>{"down 6", "up 6"}));

    int value = 0;
    // User data travels as an untyped pointer, so sender and listener must agree on int. Two sends
    // of 10 make 20; the listener for "other" would turn the value to -1 if names were mixed up.
    s.events()->addCustomEventListener("coins", [&](EventCustom* e) { value += *static_cast<int*>(e->getUserData()); });
    s.events()->addCustomEventListener("other", [&](EventCustom*) { value = -1; });
    int ten = 10;
    s.events()->dispatchCustomEvent("coins", &ten);
    s.events()->dispatchCustomEvent("coins", &ten);
    EXPECT_EQ(value, 20);
    s.events()->removeCustomEventListeners("coins");
    s.events()->dispatchCustomEvent("coins", &ten);
    EXPECT_EQ(value, 20);
}
