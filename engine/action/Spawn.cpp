/*
 * Drives several children from one clock. update() turns progress into seconds and gives each
 * child its own share of it, and finished_ ensures that a child is stopped once per run, whether
 * by update() or by stop().
 */
#include "engine/action/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float d = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        d = std::max(d, a->getDuration());
    }
    // Sized after null entries were skipped, so the indices match actions_.
    finished_.assign(actions_.size(), 0);
    return initWithDuration(d);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& a : actions_) copies.push_back(a->clone());
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const {
    // Children keep their start together; each reversed on its own.
    std::vector<FiniteTimeAction*> rev;
    // A child whose reverse() is null, such as MoveTo, is skipped by init().
    for (auto& a : actions_) rev.push_back(a->reverse());
    return createWithVector(rev);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) {
            finished_[i] = 1;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    const double T = t == 1.0f ? duration_ : static_cast<double>(t) * duration_;
    const double eps = kTimeEpsilon * (1.0 + duration_);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {  // a child may remove us
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        float d = a->getDuration();
        // The d > 0 test sends instant children to the branch below even when the whole spawn has
        // zero length.
        if (d + eps >= duration_ && d > 0) {
            a->update(t);  // the longest child follows our clock exactly, overshoot included
        } else if (T + eps >= d) {
            // Marked before the calls: if the child removes this spawn, stop() must not stop that
            // child again.
            finished_[i] = 1;
            a->update(1.0f);
            a->stop();
        } else {
            // A 1 s child in a 4 s spawn at t = 0.125 is at T = 0.5, so half way.
            a->update(static_cast<float>(T / d));
        }
    }
}

}  // namespace engine
