/*
 * Maps one progress value onto back-to-back rounds of an inner action. update() closes each round
 * the clock has passed with a final update and a stop, then feeds the remaining fraction to the
 * open one, while completed_ counts the closed rounds.
 */
#include "engine/action/Repeat.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createAutoreleased<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // update() has already stopped the inner action after the last round, so only a round still
    // open is stopped here.
    if (completed_ < times_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!target_) return;
    // Progress in rounds: 2.25 means two rounds done and a quarter of the third.
    const double rounds = t == 1.0f ? static_cast<double>(times_) : static_cast<double>(t) * times_;
    const double eps = kTimeEpsilon * (1.0 + times_);
    // With 4 rounds, a jump to t = 0.6 gives 2.4: two rounds close here and the third gets 0.4
    // below.
    while (completed_ < times_ && rounds + eps >= completed_ + 1.0) {
        inner_->update(1.0f);
        inner_->stop();
        if (!target_) return;  // the round's last call removed us
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_ && inner_->getDuration() > 0 && target_)
        inner_->update(static_cast<float>(rounds - completed_));
}

}  // namespace engine
