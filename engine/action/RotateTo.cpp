/*
 * Chooses the shorter turn at start, then interpolates along it.
 */
#include "engine/action/RotateTo.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    dst_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return create(duration_, dst_); }

RotateTo* RotateTo::reverse() const {
    logError("action", "RotateTo has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // fmod keeps the sign of its dividend, so the difference lies within -360..360 and one full
    // turn is enough to correct it. From 350 to 10, -340 becomes 20 and the node ends at 370.
    diff_ = std::fmod(dst_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

}  // namespace engine
