#include "engine/action/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return true;
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    // A zero-length inner action repeats once per frame; otherwise as many rounds as dt covers.
    for (int guard = 0; guard < 1000 && inner_->isDone() && target_; ++guard) {
        double over = inner_->elapsed_ - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        inner_->step(0);  // the first tick shows the round's start
        if (inner_->getDuration() <= 0 || over <= ActionInterval::kTimeEpsilon) break;
        inner_->step(static_cast<float>(over));
    }
}

}  // namespace engine
