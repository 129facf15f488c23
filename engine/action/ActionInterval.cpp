/*
 * Turns frame times into a normalised time for update(), starting from a reset clock.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

// The tolerance lets rounding in the summed frame times still count as finished.
bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // The first step ignores dt, so an action with a duration begins at exactly 0.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    float t;
    if (isDone()) t = 1.0f;  // also covers a zero duration
    else t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    update(t);
}

}  // namespace engine
