// Scheduler: per-node updates (by priority, lower first), interval timers and one-shot timers, all
// keyed by target, paused and resumed per target. Stepped once per frame by the Director.
// Targets are not retained: a Node unschedules itself when cleaned up or destroyed, and removal
// during a step (even of the running entry) is safe.
#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;
    static constexpr int REPEAT_FOREVER = -1;

    Scheduler();
    ~Scheduler() override;

    // Calls target->update(dt) every frame.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);
    // Calls cb every `interval` s (0: every frame) after `delay`, `repeat` extra times (-1 forever).
    // A key already scheduled for the target gets the new interval and keeps running.
    void schedule(const Callback& cb, void* target, float interval, int repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe: runs fn on the main thread at the start of the next update.
    void performFunctionInMainThread(std::function<void()> fn);

    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    // Main-thread functions, then updates in priority order, then timers.
    void update(float dt);

private:
    struct Impl;
    Impl* impl_;
    float timeScale_ = 1.0f;
};

}  // namespace engine
