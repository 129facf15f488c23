// Stepping 10,000 running actions once (one frame of the ActionManager).
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/core/Director.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// Both benchmarks load the director's shared action manager with endlessly repeating actions, so
// the count stays steady however many iterations run. Setup and the clearing of the autorelease
// pool come before the timed loop, which contains nothing but the manager's update.
constexpr int kActions = 10000;

// One node per action: the common case of many actors each running its own move.
void BM_StepMoves(benchmark::State& state) {
    ActionManager* mgr = Director::getInstance()->getActionManager();
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < kActions; ++i) {
        nodes.emplace_back(Node::create());
        MoveBy* there = MoveBy::create(1, {100, 0});
        // One second out and one second back makes a round of 120 updates, and the node does not
        // drift away over a long run.
        mgr->addAction(RepeatForever::create(Sequence::create(there, there->reverse())), nodes.back(), false);
    }
    AutoreleasePool::getInstance().clear();
    for (auto _ : state) mgr->update(1.0f / 60);
    state.counters["actions"] = static_cast<double>(mgr->getNumberOfRunningActions());
    // The manager outlives this function, so actions left behind would be added to the next run's
    // load.
    mgr->removeAllActions();
}
BENCHMARK(BM_StepMoves)->Unit(benchmark::kMicrosecond);

// Five actions per node, a mix of containers, easing, calls and plain intervals.
void BM_StepMixed(benchmark::State& state) {
    ActionManager* mgr = Director::getInstance()->getActionManager();
    std::vector<RefPtr<Node>> nodes;
    // The lambdas below hold a reference to this local, so their actions must be removed before
    // the function returns.
    int calls = 0;
    // 2000 nodes with five actions each keep the total equal to that of BM_StepMoves.
    for (int i = 0; i < kActions / 5; ++i) {
        nodes.emplace_back(Node::create());
        Node* n = nodes.back();
        mgr->addAction(RepeatForever::create(RotateBy::create(2, 360)), n, false);
        mgr->addAction(RepeatForever::create(EaseBackOut::create(MoveBy::create(0.5f, {1, 0}))), n, false);
        mgr->addAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1))),
                       n, false);
        mgr->addAction(RepeatForever::create(Spawn::create(MoveBy::create(0.3f, {0, 1}), DelayTime::create(0.6f))), n,
                       false);
        // A delay of 0.25 s makes each node's callback due about every 15 updates.
        mgr->addAction(
            RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&calls] { ++calls; }))),
            n, false);
    }
    AutoreleasePool::getInstance().clear();
    for (auto _ : state) mgr->update(1.0f / 60);
    // Read before the removal below, which would leave nothing to count.
    state.counters["actions"] = static_cast<double>(mgr->getNumberOfRunningActions());
    benchmark::DoNotOptimize(calls);
    mgr->removeAllActions();
}
BENCHMARK(BM_StepMixed)->Unit(benchmark::kMicrosecond);

}  // namespace
