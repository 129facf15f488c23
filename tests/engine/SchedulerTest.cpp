/*
 * Checks when scheduled callbacks run, in what order, and how pausing, removal and posting from
 * another thread affect them. Each test builds a GameDriver, in most cases runs a scene in it,
 * schedules work and then advances time in frames or in one step of a chosen length. The callbacks
 * write to local variables captured by reference, which the checks read once the steps are done.
 * Nothing waits for real time, so the frame numbers can be compared exactly.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "support/GameDriver.h"

using namespace engine;
using testsupport::GameDriver;

namespace {

// Frames (counted from 1) at which a timer fired during `frames` steps of 1/60 s.
std::vector<int> firingFrames(float interval, int repeat, float delay, int frames) {
    GameDriver game;
    Scene* scene = Scene::create();
    game.run(scene);
    std::vector<int> fired;
    int frame = 0;
    // `frame` is captured by reference and the loop below sets it before each step, so the
    // callback notes the number of the step it runs in.
    scene->schedule([&](float) { fired.push_back(frame); }, interval, repeat, delay, "t");
    for (frame = 1; frame <= frames; ++frame) game.step();
    return fired;
}

// A node that writes its name to a shared list on every update. The list is borrowed and must
// outlive the node.
struct Recorder : Node {
    std::vector<std::string>* out = nullptr;
    std::function<void()> onUpdate;
    bool init(std::vector<std::string>* o, const std::string& name) {
        out = o;
        setName(name);
        return true;
    }
    void update(float) override {
        // The name is noted before the hook runs, so changes the hook makes to the tree cannot
        // alter this entry.
        out->push_back(getName());
        if (onUpdate) onUpdate();
    }
};

}  // namespace

TEST(Scheduler, TimersFireAtTheirFrames) {
    // Worked example for interval 0.5 and delay 0.25: the first run comes after the delay alone,
    // at 0.25 * 60 = frame 15, then every 30 frames at 45 and 75; the next, 105, lies beyond the
    // 80 steps.
    struct Case {
        float interval;
        int repeat;
        float delay;
        int frames;
        std::vector<int> expected;
    } cases[] = {
        {0, 0, 0.6f, 60, {36}},                              // one-shot after 0.6 s, exactly once
        {0.1f, 2, 0, 60, {6, 12, 18}},                       // three runs in all
        {0, Scheduler::REPEAT_FOREVER, 0, 4, {1, 2, 3, 4}},  // every frame
        {0.5f, Scheduler::REPEAT_FOREVER, 0.25f, 80, {15, 45, 75}},
        {0.25f, 1, 1.0f, 120, {60, 75}},  // delayed run counts as the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay);
        EXPECT_EQ(firingFrames(c.interval, c.repeat, c.delay, c.frames), c.expected);
    }
}

TEST(Scheduler, LongFrameOwesSeveralRunsAndRescheduleKeepsRunning) {
    GameDriver game;
    Scene* scene = Scene::create();
    game.run(scene);
    int runs = 0;
    scene->schedule([&](float) { ++runs; }, 0.1f, "t");
    game.director()->step(0.35f);
    // 0.35 s holds three whole intervals of 0.1 s, and all three runs are made up within the one
    // step.
    EXPECT_EQ(runs, 3);
    scene->schedule([&](float) { runs += 100; }, 1.0f, "t");  // same key: new interval, old callback
    game.director()->step(1.0f);
    // One more run of the old callback gives 4; had the new one replaced it, the count would be
    // 103.
    EXPECT_EQ(runs, 4);
    EXPECT_TRUE(scene->isScheduled("t"));
}

TEST(Scheduler, UpdatesRunByPriorityAndSurviveRemovalWhileStepping) {
    GameDriver game;
    Scene* scene = Scene::create();
    game.run(scene);
    std::vector<std::string> order;
    auto add = [&](const char* name, int priority) {
        auto* r = createAutoreleased<Recorder>(&order, std::string(name));
        scene->addChild(r);
        r->scheduleUpdateWithPriority(priority);
        return r;
    };
    Recorder* late = add("late", 5);
    Recorder* first = add("first", -3);
    Recorder* mid = add("mid", 0);
    Recorder* mid2 = add("mid2", 0);
    // "first" removes "mid" (destroying it) and schedules a newcomer mid-step.
    first->onUpdate = [&] {
        // `mid` doubles as a once-only flag: cleared here, it keeps later steps from removing it
        // again or adding a second newcomer.
        if (mid) {
            mid->removeFromParent();
            mid = nullptr;
            add("newcomer", -10);
        }
    };
    game.step();
    // The newcomer's priority of -10 would put it ahead of \"first\", but it has to wait for the
    // next step.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "mid2", "late"}));
    order.clear();
    game.step();
    EXPECT_EQ(order, (std::vector<std::string>{"newcomer", "first", "mid2", "late"}));
    (void)late;
    (void)mid2;
}

TEST(Scheduler, PausedTargetStandsStillAndResumesWhereItWas) {
    GameDriver game;
    Scene* scene = Scene::create();
    game.run(scene);
    Node* node = Node::create();
    scene->addChild(node);
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0.5f, "t");
    game.step(20);
    node->pause();
    // 120 frames are 2 s, enough for four runs if the pause did not hold.
    game.step(120);
    EXPECT_EQ(runs, 0);
    // A timer scheduled while paused stays paused too.
    int other = 0;
    node->scheduleOnce([&](float) { ++other; }, 0, "once");
    game.step(5);
    EXPECT_EQ(other, 0);
    node->resume();
    game.step(10);  // 20 + 10 frames = 0.5 s
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(other, 1);
    // A one-shot timer removes itself once it has run.
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST(Scheduler, FunctionsFromOtherThreadsRunOnTheNextUpdate) {
    GameDriver game;
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            game.director()->getScheduler()->performFunctionInMainThread([&seen, i] { seen.push_back(i); });
    });
    // Joining first means the worker has posted everything and `seen` is touched by one thread
    // only.
    worker.join();
    EXPECT_TRUE(seen.empty());
    game.step();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}
