/*
 * Interpolates from the angle read at start, so each update sets an absolute rotation instead of
 * adding to the last one.
 */
#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float delta) { return createAutoreleased<RotateBy>(duration, delta); }

bool RotateBy::init(float duration, float delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // From 30 with a delta of 90, t = 0.5 sets 75.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

}  // namespace engine
