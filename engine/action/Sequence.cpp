#include "engine/action/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double t = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        starts_.push_back(t);
        t += a->getDuration();
    }
    return initWithDuration(static_cast<float>(t));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& a : actions_) copies.push_back(a->clone());
    return createWithVector(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) rev.push_back((*it)->reverse());
    return createWithVector(rev);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    currentFinished_ = false;
}

void Sequence::stop() {
    if (!actions_.empty() && currentStarted_ && !currentFinished_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!target_ || actions_.empty()) return;
    const size_t n = actions_.size();
    const double T = t == 1.0f ? duration_ : static_cast<double>(t) * duration_;
    const double eps = kTimeEpsilon * (1.0 + duration_);
    const bool atEnd = t >= 1.0f;

    // The child the clock is in now: the first whose end lies ahead (instant children end where
    // they start, so reaching their place means passing them). Never behind the current one.
    size_t target = current_;
    while (target + 1 < n && (atEnd || starts_[target] + actions_[target]->getDuration() <= T + eps)) ++target;

    // Finish every child the clock passed over, in order. A child may stop this very sequence
    // (a CallFunc that removes it): then our target is gone and we end here.
    while (current_ < target) {
        FiniteTimeAction* child = actions_[current_];
        if (!currentStarted_) child->startWithTarget(target_);
        if (!currentFinished_) {
            child->update(1.0f);
            child->stop();
        }
        ++current_;
        currentStarted_ = false;
        currentFinished_ = false;
        if (!target_) return;
    }

    FiniteTimeAction* child = actions_[current_];
    if (currentFinished_) return;
    float d = child->getDuration();
    if (d <= 0) {
        if (T + eps < starts_[current_]) return;
        if (!currentStarted_) {
            child->startWithTarget(target_);
            currentStarted_ = true;
        }
        currentFinished_ = true;  // before the call: it may re-enter us
        child->update(1.0f);
        child->stop();
        return;
    }
    if (!currentStarted_) {
        child->startWithTarget(target_);
        currentStarted_ = true;
    }
    float local = t == 1.0f ? 1.0f : static_cast<float>((T - starts_[current_]) / d);
    child->update(local);
}

}  // namespace engine
