/*
 * Keeps time as an interval action and passes the eased time to the wrapped action's update().
 */
#include "engine/action/ActionEase.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // Without a target the inner action is not running, so it is not stopped.
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

}  // namespace engine
