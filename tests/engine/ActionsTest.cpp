// Actions driven through the Director's ActionManager at 60 steps per second: end values and
// timing, instants firing once at the right frame, repeats, reverses, easing, and actions removed
// from inside their own calls.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/action/Blink.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/JumpBy.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/action/TintBy.h"
#include "engine/action/TintTo.h"
#include "engine/core/Director.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// An action's first step takes no time, so half a second of these steps ends on step 31, not 30.
constexpr float kDt = 1.0f / 60;

// Each test steps the action manager by hand on bare nodes, with no scene or director frame, so
// the number of steps is the exact clock. TearDown destroys the director, so mgr is good for one
// test and SetUp fetches it anew.
class Actions : public ::testing::Test {
protected:
    void SetUp() override { mgr = Director::getInstance()->getActionManager(); }
    // The fixture's own references go first, then the autoreleased objects, and the director last,
    // so the action manager is still there while the nodes are let go.
    void TearDown() override {
        nodes.clear();
        AutoreleasePool::getInstance().clear();
        Director::destroyInstance();
    }
    // The fixture keeps a reference in nodes, so the plain pointer returned stays good until
    // TearDown, also when the vector grows: that moves the references, not the nodes.
    Node* node() {
        nodes.emplace_back(Node::create());
        return nodes.back().get();
    }
    void run(Action* a, Node* n) { mgr->addAction(a, n, false); }
    void steps(int count, float dt = kDt) {
        for (int i = 0; i < count; ++i) mgr->update(dt);
    }

    ActionManager* mgr = nullptr;
    std::vector<RefPtr<Node>> nodes;
};

// A snapshot of what the actions can change. The defaults stand for an untouched node, so a case
// names just the fields that differ. The tint cases rely on the default colour being white.
struct State {
    Vec2 pos;
    float sx = 1, sy = 1, rot = 0;
    Color3B color;
    uint8_t opacity = 255;
    bool visible = true;
};

// Fills State by position, so the values here must stay in the order of its members.
State stateOf(const Node* n) {
    return {n->getPosition(), n->getScaleX(),  n->getScaleY(), n->getRotation(),
            n->getColor(),    n->getOpacity(), n->isVisible()};
}

void apply(Node* n, const State& s) {
    n->setPosition(s.pos);
    n->setScale(s.sx, s.sy);
    n->setRotation(s.rot);
    n->setColor(s.color);
    n->setOpacity(s.opacity);
    n->setVisible(s.visible);
}

// Positions, scales and angles get a tolerance, but colour and opacity must match exactly, so the
// rounding of half-way values is tested too. The checks go on after a mismatch, and the trace puts
// the case's name on each one.
void expectState(const State& got, const State& want, const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(got.pos.x, want.pos.x, 1e-3);
    EXPECT_NEAR(got.pos.y, want.pos.y, 1e-3);
    EXPECT_NEAR(got.sx, want.sx, 1e-4);
    EXPECT_NEAR(got.sy, want.sy, 1e-4);
    EXPECT_NEAR(got.rot, want.rot, 1e-3);
    EXPECT_EQ(got.color, want.color);
    EXPECT_EQ(got.opacity, want.opacity);
    EXPECT_EQ(got.visible, want.visible);
}

// Fields that f leaves alone keep their defaults, so an expected state also says that the action
// must not touch them.
State with(std::function<void(State&)> f) {
    State s;
    f(s);
    return s;
}

}  // namespace

// Each action (all of half a second) starts from `from`, is half-way (t = 0.5) at `mid` on step 16
// and ends at `to` on step 31: the first step shows the start, so 30 more steps reach the end.
TEST_F(Actions, EndValuesAndTiming) {
    // The table holds factories rather than actions, so each action is made in the loop, just
    // before it runs.
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        State from;
        std::optional<State> mid;  // none: no meaningful half-way value
        State to;
        std::optional<State> first = {};  // after the first step, when it is not `from`
    };
    const State origin;
    const Case cases[] =
        {
            {"MoveTo",
             [] {
        return MoveTo::create(0.5f, {100, 50});
             },
             with([](State& s) {
                 s.pos = {10, 10};
             }),
             with([](State& s) {
                 // Half of the way from the start, not half of the target: 10 + 90 / 2 = 55 and 10
                 // + 40 / 2 = 30.
                 s.pos = {55, 30};
             }),
             with([](State& s) {
                 s.pos = {100, 50};
             })},
            {"MoveBy",
             [] {
        return MoveBy::create(0.5f, {30, -20});
             },
             with([](State& s) {
                 s.pos = {10, 10};
             }),
             with([](State& s) {
                 // The offset is added to the start: 10 + 30 / 2 = 25 and 10 - 20 / 2 = 0.
                 s.pos = {25, 0};
             }),
             with([](State& s) {
                 s.pos = {40, -10};
             })},
               {"JumpBy at the top of its hop",
                [] {
        return JumpBy::create(0.5f, {60, 10}, 20, 1);
                },
                origin, with([](State& s) {
                    // The hop comes on top of the straight path: y is 10 / 2 from the move plus
                    // the full height of 20.
                    s.pos = {30, 25};
                }),
                with([](State& s) {
                    s.pos = {60, 10};
                })},
        {"JumpTo landing between two hops",
         [] {
        return JumpTo::create(0.5f, {60, 0}, 20, 2);
         },
         origin, with([](State& s) {
             // With two hops, half the time is where the first one lands, so the height adds
             // nothing to y.
             s.pos = {30, 0};
         }),
         with([](State& s) {
             s.pos = {60, 0};
         })},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 2, 3); }, origin, with([](State& s) {
             s.sx = 1.5f;
             s.sy = 2;
         }),
         with([](State& s) {
             s.sx = 2;
             s.sy = 3;
         })},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 2); }, with([](State& s) { s.sx = s.sy = 1.5f; }),
         with([](State& s) { s.sx = s.sy = 2.25f; }), with([](State& s) { s.sx = s.sy = 3; })},
        {"RotateTo the short way", [] { return RotateTo::create(0.5f, 270); }, origin,
         with([](State& s) { s.rot = -45; }), with([](State& s) { s.rot = -90; })},
        {"RotateBy", [] { return RotateBy::create(0.5f, 450); }, with([](State& s) { s.rot = 10; }),
         with([](State& s) { s.rot = 235; }), with([](State& s) { s.rot = 460; })},
        {"TintTo", [] { return TintTo::create(0.5f, 10, 20, 30); }, origin, with([](State& s) {
             // From white, (255 + 10) / 2 = 132.5 is expected as 133: the halves round up, in the
             // other two channels as well.
             s.color = {133, 138, 143};
         }),
         with([](State& s) {
             s.color = {10, 20, 30};
         })},
        {"TintBy", [] { return TintBy::create(0.5f, 0, -255, -255); }, origin, with([](State& s) {
             s.color = {255, 128, 128};
         }),
         with([](State& s) {
             s.color = {255, 0, 0};
         })},
        {"FadeTo", [] { return FadeTo::create(0.5f, 100); }, origin, with([](State& s) { s.opacity = 178; }),
         with([](State& s) { s.opacity = 100; })},
        {"FadeIn", [] { return FadeIn::create(0.5f); }, with([](State& s) { s.opacity = 0; }),
         with([](State& s) { s.opacity = 128; }), origin},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, origin, with([](State& s) { s.opacity = 128; }),
         with([](State& s) { s.opacity = 0; })},
        {"Blink starts hidden and restores shown",
         [] { return Blink::create(0.5f, 2); },
         origin,
         {},
         origin,
         with([](State& s) { s.visible = false; })},
        {"Blink restores hidden",
         [] { return Blink::create(0.5f, 4); },
         with([](State& s) { s.visible = false; }),
         {},
         with([](State& s) { s.visible = false; })},
        {"DelayTime", [] { return DelayTime::create(0.5f); }, origin, origin, origin},
        {"Sequence", [] { return Sequence::create(MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.25f, {0, 10})); },
         origin, with([](State& s) {
             // Half the time is the seam of the sequence: the first move is complete and the
             // second has not yet moved the node.
             s.pos = {10, 0};
         }),
         with([](State& s) {
             s.pos = {10, 10};
         })},
        {"Spawn with a shorter child",
         [] { return Spawn::create(MoveBy::create(0.5f, {10, 0}), RotateBy::create(0.25f, 90)); }, origin,
         with([](State& s) {
             s.pos = {5, 0};
             // The rotation takes 0.25 s and is complete by now; it must hold at 90 while the
             // longer move goes on.
             s.rot = 90;
         }),
         with([](State& s) {
             s.pos = {10, 0};
             s.rot = 90;
         })},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.25f, {10, 0}), 2); }, origin, with([](State& s) {
             s.pos = {10, 0};
         }),
         with([](State& s) {
             s.pos = {20, 0};
         })},
        {"EaseBackIn dips back first", [] { return EaseBackIn::create(MoveBy::create(0.5f, {100, 0})); }, origin,
         with([](State& s) {
             // The eased progress at half time is about -0.0877, so the node is behind its start
             // although half the time is gone.
             s.pos = {-8.7698f, 0};
         }),
         with([](State& s) {
             s.pos = {100, 0};
         })},
        {"EaseBackOut overshoots", [] { return EaseBackOut::create(MoveBy::create(0.5f, {100, 0})); }, origin,
         with([](State& s) {
             // The mirror image of the case above: progress at half time is 1 + 0.0877, past the
             // target, and it must still settle on 100.
             s.pos = {108.7698f, 0};
         }),
         with([](State& s) {
             s.pos = {100, 0};
         })},
        };
    for (const Case& c : cases) {
        Node* n = node();
        apply(n, c.from);
        FiniteTimeAction* a = c.make();
        ASSERT_NE(a, nullptr) << c.name;
        // The step counts below hold just for half a second, so a wrong duration is reported by
        // itself first.
        EXPECT_FLOAT_EQ(a->getDuration(), 0.5f) << c.name;
        run(a, n);
        steps(1);
        expectState(stateOf(n), c.first.value_or(c.from), std::string(c.name) + ": first step shows the start");
        steps(15);
        if (c.mid) expectState(stateOf(n), *c.mid, std::string(c.name) + ": half-way");
        steps(14);
        // Thirty steps are 29 / 60 s of elapsed time, one step short of the end.
        EXPECT_EQ(mgr->getNumberOfRunningActionsInTarget(n), 1u) << c.name << ": still running on step 30";
        steps(1);
        EXPECT_EQ(mgr->getNumberOfRunningActionsInTarget(n), 0u) << c.name << ": done on step 31";
        expectState(stateOf(n), c.to, std::string(c.name) + ": end");
    }
}

// Instants fire exactly once, in order, in the frame the sequence's clock reaches them, also when
// one long frame passes over several of them.
TEST_F(Actions, SequenceFiresEachCallOnceAtItsFrame) {
    struct Case {
        const char* name;
        std::vector<float> dts;                         // the steps to take
        std::vector<std::pair<std::string, int>> want;  // call, step it fired on
    };
    // Two seconds of steps for a sequence of one second: the second half would show a call that
    // fires again.
    const std::vector<float> sixty(120, kDt);
    // The short first step starts the clock; the 2 s frame then passes the whole sequence, and the
    // last step checks that nothing fires again.
    std::vector<float> longFrame{kDt, 2.0f, kDt};
    const Case cases[] = {
        {"60 steps per second", sixty, {{"a", 1}, {"b", 31}, {"c", 31}, {"d", 61}}},
        {"one long frame passes everything", longFrame, {{"a", 1}, {"b", 2}, {"c", 2}, {"d", 2}}},
    };
    for (const Case& c : cases) {
        Node* n = node();
        std::vector<std::pair<std::string, int>> got;
        int stepNo = 0;
        Vec2 whereB;
        // The name is captured by value, but got and stepNo by reference, so a call records the
        // step under way when it fires, not the one when it was made.
        auto call = [&](const char* name) {
            return CallFunc::create([&got, &stepNo, name] { got.emplace_back(name, stepNo); });
        };
        auto* seq = Sequence::create(call("a"), MoveBy::create(0.5f, {60, 0}), call("b"),
                                     CallFunc::create([&] { whereB = n->getPosition(); }), call("c"),
                                     DelayTime::create(0.5f), call("d"), nullptr);
        EXPECT_FLOAT_EQ(seq->getDuration(), 1.0f);
        run(seq, n);
        for (float dt : c.dts) {
            // Raised before the update, so calls made during the first update are recorded as step
            // 1.
            ++stepNo;
            mgr->update(dt);
        }
        EXPECT_EQ(got, c.want) << c.name;
        EXPECT_EQ(whereB, Vec2(60, 0)) << c.name << ": the move has ended when the call after it fires";
        EXPECT_EQ(mgr->getNumberOfRunningActionsInTarget(n), 0u) << c.name;
    }

    // An overshooting ease reaches the end of the sequence early (t = 1 at 37 % of the time) and
    // comes back: the last call fires then, and only then.
    Node* n = node();
    std::vector<int> fired;
    int stepNo = 0;
    run(EaseBackOut::create(
            Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { fired.push_back(stepNo); }))),
        n);
    for (stepNo = 1; stepNo <= 40; ++stepNo) mgr->update(kDt);
    // Step 12 is at 11 / 30 = 36.7 % of the time, just short of the crossing, and step 13 at 40 %,
    // just past it. The progress crosses 1 again on its way back, and the call must not fire a
    // second time.
    EXPECT_EQ(fired, std::vector<int>{13});
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
}

TEST_F(Actions, RepeatAndRepeatForeverKeepTheirCount) {
    Node* n = node();
    int rounds = 0, instant = 0, forever = 0;
    // Each round takes 15 steps and its call ends it, so rounds goes up on steps 16, 31 and 46.
    run(Repeat::create(Sequence::create(MoveBy::create(0.25f, {10, 0}), CallFunc::create([&] { ++rounds; })), 3), n);
    run(Repeat::create(CallFunc::create([&] { ++instant; }), 3), n);
    Node* m = node();
    run(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++forever; }))), m);

    steps(1);
    EXPECT_EQ(instant, 3);  // a repeat of instants takes no time
    steps(44);
    // Step 45 is at 44 / 60 = 0.733 s, just before the third round ends at 0.75 s.
    EXPECT_EQ(rounds, 2);
    steps(1);  // step 46 = 3 x 15 + 1
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(n->getPosition(), Vec2(30, 0));
    EXPECT_EQ(mgr->getNumberOfRunningActionsInTarget(n), 0u);
    // Ten seconds in all: twenty rounds of half a second, time carried over between rounds.
    steps(555);
    // The 601 steps so far make exactly 10 s, and the twentieth round ends on the last of them.
    // Time lost between rounds would leave the count at 19.
    EXPECT_EQ(forever, 20);
    EXPECT_EQ(instant, 3);
    EXPECT_EQ(mgr->getNumberOfRunningActionsInTarget(m), 1u);
}

// An action followed by its reverse brings the node back to where it started.
TEST_F(Actions, ReverseUndoes) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
    };
    const Case cases[] =
        {
            {"MoveBy",
             [] {
        return MoveBy::create(0.2f, {30, -20});
             }},
            {"JumpBy",
             [] {
        return JumpBy::create(0.2f, {30, 5}, 40, 3);
             }},
               {"ScaleBy", [] { return ScaleBy::create(0.2f, 2, 0.5f); }},
               {"RotateBy", [] { return RotateBy::create(0.2f, 120); }},
               {"TintBy", [] { return TintBy::create(0.2f, -100, -20, 0); }},
               {"FadeOut", [] { return FadeOut::create(0.2f); }}, {"DelayTime", [] { return DelayTime::create(0.2f); }},
               {"Sequence",
                [] {
        return Sequence::create(MoveBy::create(0.1f, {10, 0}), RotateBy::create(0.1f, 30));
                }},
        {"Spawn",
         [] {
        return Spawn::create(MoveBy::create(0.2f, {10, 0}), ScaleBy::create(0.1f, 3));
         }},
        {"Repeat",
         [] {
        return Repeat::create(MoveBy::create(0.1f, {5, 5}), 3);
         }},
        {"EaseBackIn",
         [] {
        return EaseBackIn::create(MoveBy::create(0.2f, {50, 0}));
         }},
        {"EaseBackOut", [] { return EaseBackOut::create(RotateBy::create(0.2f, 45)); }},
        };
    // The values differ from an untouched node's, so a reverse that merely resets them fails.
    // Opacity stays at 255, because the reverse of FadeOut ends there whatever it began with. The
    // colours leave room for the tint: 200 - 100 and 150 - 20 stay within 0 to 255.
    State start = with([](State& s) {
        s.pos = {7, 9};
        s.sx = 1.5f;
        s.rot = 15;
        s.color = {200, 150, 100};
    });
    for (const Case& c : cases) {
        Node* n = node();
        apply(n, start);
        FiniteTimeAction* a = c.make();
        // The reverse is taken before the action has run, so it has to come from the action's
        // settings and not from where a node ended up.
        FiniteTimeAction* r = a->reverse();
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_FLOAT_EQ(r->getDuration(), a->getDuration()) << c.name;
        run(Sequence::create(a, r), n);
        // The longest case is the repeat, 0.3 s each way, which ends on step 37; the rest of the
        // steps are slack.
        steps(60);
        EXPECT_EQ(mgr->getNumberOfRunningActionsInTarget(n), 0u) << c.name;
        expectState(stateOf(n), start, c.name);
    }
    // Absolute actions have no reverse.
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
}

TEST_F(Actions, RemovedFromWithinACall) {
    Node* n = node();
    Node* other = node();
    int after = 0;
    // Declared before the sequence is made, because the call captures the variable by reference
    // and reads it when it fires, by which time it is set.
    Sequence* self = nullptr;
    // The call stops its own sequence: nothing after it runs, not even instants in the same frame.
    self = Sequence::create(CallFunc::create([&] { mgr->removeAction(self); }), CallFunc::create([&] { ++after; }),
                            MoveBy::create(1, {100, 0}));
    run(self, n);
    // A call that drops every action of another node (later in the step order) and starts a new one
    // on it: the new one waits for the next frame.
    run(CallFunc::create([&] {
            mgr->removeAllActionsFromTarget(other);
            mgr->addAction(MoveBy::create(0, {0, 7}), other, false);
        }),
        n);
    // Added after the call on n, so n is stepped first. This move takes no time and would put x at
    // 5 in the first step if the call had not dropped it.
    run(MoveBy::create(0, {5, 0}), other);
    steps(1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    EXPECT_EQ(other->getPosition(), Vec2(0, 0));
    EXPECT_EQ(mgr->getNumberOfRunningActionsInTarget(n), 0u);
    // The one left is the move the call added; it has not been stepped yet, as the position above
    // shows.
    EXPECT_EQ(mgr->getNumberOfRunningActionsInTarget(other), 1u);
    steps(1);
    EXPECT_EQ(other->getPosition(), Vec2(0, 7));

    // A call that removes its node from the parent (the last reference): the node dies after its
    // step; nothing touches it afterwards (checked under the address sanitizer).
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    // The removal must also end the rest of the sequence. The child may be gone after these steps,
    // so the checks go through the parent and the manager.
    run(Sequence::create(CallFunc::create([child] { child->removeFromParent(); }), MoveBy::create(1, {1, 1})), child);
    steps(3);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Counts over every target, so an action left behind by the earlier parts of this test would
    // fail here too.
    EXPECT_EQ(mgr->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, PausedTargetsHoldStill) {
    Node* a = node();
    Node* b = node();
    // 60 units in one second is one unit a step after the first, so a position can be read as a
    // count of steps.
    run(MoveBy::create(1, {60, 0}), a);
    run(MoveBy::create(1, {60, 0}), b);
    Node* late = node();
    mgr->addAction(MoveBy::create(1, {60, 0}), late, true);  // added paused
    steps(11);
    mgr->pauseTarget(a);
    steps(20);
    EXPECT_NEAR(a->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(b->getPositionX(), 30, 1e-3);
    // Compared exactly: an action added paused must not have moved its node at all.
    EXPECT_EQ(late->getPositionX(), 0);
    mgr->resumeTarget(a);
    mgr->resumeTarget(late);
    steps(10);
    // It goes on from 10 for ten more steps; the 20 steps spent paused are not made up.
    EXPECT_NEAR(a->getPositionX(), 20, 1e-3);
    EXPECT_NEAR(late->getPositionX(), 9, 1e-3);  // its first step showed the start
}
