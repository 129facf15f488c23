#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Timers compare accumulated time against their interval; sums of 1/60 s steps land a hair short
// of round intervals (36 steps of 1/60 s add up to 0.59999996 in float), so a timer fires when it
// is within this much of its due time rather than one frame late.
constexpr double kTimeSlack = 1e-5;

struct UpdateEntry {
    Node* target;
    int priority;
    uint64_t order;  // ties between equal priorities run in scheduling order
    bool dead = false;
};

struct Timer {
    Scheduler::Callback callback;
    void* target;
    std::string key;
    double interval;
    double delay;
    int repeat;  // extra runs after the first; REPEAT_FOREVER runs forever
    double elapsed = 0;
    int timesExecuted = 0;
    bool useDelay;
    bool dead = false;
    uint64_t bornInUpdate;  // a timer made during an update starts counting with the next one
};

struct TargetState {
    bool paused = false;
};

}  // namespace

struct Scheduler::Impl {
    std::vector<UpdateEntry> updates;            // sorted by (priority, order)
    std::vector<UpdateEntry> pendingUpdates;     // scheduled while updates run; joined afterwards
    std::vector<std::shared_ptr<Timer>> timers;  // in scheduling order
    std::unordered_map<const void*, TargetState> targets;
    uint64_t nextOrder = 1;
    uint64_t updateCount = 0;  // number of update() calls started
    bool inUpdate = false;

    std::mutex mainThreadMutex;
    std::vector<std::function<void()>> mainThreadFunctions;

    bool isPaused(const void* target) const {
        auto it = targets.find(target);
        return it != targets.end() && it->second.paused;
    }

    // The target's pause state outlives its entries: a node paused while running stays paused for
    // timers it schedules later. A target seen for the first time takes the caller's flag.
    void noteTarget(const void* target, bool paused) {
        if (targets.find(target) == targets.end()) targets[target].paused = paused;
    }

    UpdateEntry* findUpdate(const Node* target) {
        for (auto& e : updates)
            if (e.target == target && !e.dead) return &e;
        for (auto& e : pendingUpdates)
            if (e.target == target && !e.dead) return &e;
        return nullptr;
    }

    Timer* findTimer(const std::string& key, const void* target) const {
        for (auto& t : timers)
            if (!t->dead && t->target == target && t->key == key) return t.get();
        return nullptr;
    }

    void insertSorted(const UpdateEntry& e) {
        auto pos = std::upper_bound(updates.begin(), updates.end(), e, [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
        updates.insert(pos, e);
    }

    void compact() {
        std::erase_if(updates, [](const UpdateEntry& e) { return e.dead; });
        std::erase_if(timers, [](const std::shared_ptr<Timer>& t) { return t->dead; });
        for (auto& e : pendingUpdates)
            if (!e.dead) insertSorted(e);
        pendingUpdates.clear();
    }
};

Scheduler::Scheduler() : impl_(new Impl) {}
Scheduler::~Scheduler() { delete impl_; }

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) return;
    impl_->noteTarget(target, paused);
    if (UpdateEntry* e = impl_->findUpdate(target)) {
        if (e->priority == priority) return;
        e->dead = true;  // re-inserted below at its new place
    }
    UpdateEntry entry{target, priority, impl_->nextOrder++};
    if (impl_->inUpdate) {
        impl_->pendingUpdates.push_back(entry);
    } else {
        impl_->compact();
        impl_->insertSorted(entry);
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (UpdateEntry* e = impl_->findUpdate(target)) e->dead = true;
    if (!impl_->inUpdate) impl_->compact();
}

void Scheduler::schedule(const Callback& cb, void* target, float interval, int repeat, float delay, bool paused,
                         const std::string& key) {
    if (!cb || !target) return;
    impl_->noteTarget(target, paused);
    if (Timer* t = impl_->findTimer(key, target)) {
        t->interval = std::max(0.0f, interval);
        return;
    }
    auto t = std::make_shared<Timer>();
    t->callback = cb;
    t->target = target;
    t->key = key;
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat < 0 ? REPEAT_FOREVER : repeat;
    t->useDelay = delay > 0;
    t->bornInUpdate = impl_->inUpdate ? impl_->updateCount : 0;
    impl_->timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = impl_->findTimer(key, target)) t->dead = true;
    if (!impl_->inUpdate) impl_->compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return impl_->findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : impl_->timers)
        if (t->target == target) t->dead = true;
    if (UpdateEntry* e = impl_->findUpdate(static_cast<Node*>(target))) e->dead = true;
    impl_->targets.erase(target);
    if (!impl_->inUpdate) impl_->compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : impl_->timers) t->dead = true;
    for (auto& e : impl_->updates) e.dead = true;
    for (auto& e : impl_->pendingUpdates) e.dead = true;
    impl_->targets.clear();
    if (!impl_->inUpdate) impl_->compact();
}

void Scheduler::pauseTarget(void* target) {
    if (target) impl_->targets[target].paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = impl_->targets.find(target);
    if (it != impl_->targets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const { return impl_->isPaused(target); }

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(impl_->mainThreadMutex);
    impl_->mainThreadFunctions.push_back(std::move(fn));
}

void Scheduler::update(float frameDt) {
    const double dt = static_cast<double>(frameDt) * timeScale_;
    Impl& s = *impl_;
    ++s.updateCount;
    const uint64_t thisUpdate = s.updateCount;

    // Functions posted from other threads first, outside the lock so they may post again.
    std::vector<std::function<void()>> fns;
    {
        std::lock_guard<std::mutex> lock(s.mainThreadMutex);
        fns.swap(s.mainThreadFunctions);
    }
    for (auto& fn : fns) fn();

    s.inUpdate = true;
    // Per-node updates in priority order. Entries removed meanwhile are marked dead and skipped;
    // entries added meanwhile wait in pendingUpdates until the next frame.
    for (size_t i = 0; i < s.updates.size(); ++i) {
        UpdateEntry e = s.updates[i];
        if (e.dead || s.isPaused(e.target)) continue;
        e.target->update(static_cast<float>(dt));
    }

    // Timers in scheduling order. The shared_ptr keeps a timer's callback alive while it runs even
    // if the callback unschedules it.
    const size_t count = s.timers.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Timer> t = s.timers[i];
        if (t->dead || t->bornInUpdate == thisUpdate || s.isPaused(t->target)) continue;
        t->elapsed += dt;
        auto fire = [&](double passed) {
            ++t->timesExecuted;
            t->callback(static_cast<float>(passed));
            if (t->repeat != REPEAT_FOREVER && t->timesExecuted > t->repeat) t->dead = true;
        };
        if (t->useDelay) {
            if (t->elapsed + kTimeSlack < t->delay) continue;
            t->elapsed = std::max(0.0, t->elapsed - t->delay);
            t->useDelay = false;
            fire(t->delay);
            continue;  // the interval counts from the delayed run
        }
        if (t->interval <= 0) {
            double passed = t->elapsed;
            t->elapsed = 0;
            fire(passed);
            continue;
        }
        // A long frame may owe several runs of a short interval.
        while (!t->dead && t->elapsed + kTimeSlack >= t->interval && !s.isPaused(t->target)) {
            t->elapsed = std::max(0.0, t->elapsed - t->interval);
            fire(t->interval);
        }
    }
    s.inUpdate = false;
    s.compact();
}

}  // namespace engine
