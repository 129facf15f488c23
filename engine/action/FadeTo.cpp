/*
 * Blends in a straight line from the opacity read at the start to the goal, so one action can be
 * started again from a different opacity.
 */
#include "engine/action/FadeTo.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

FadeTo* FadeTo::reverse() const {
    logError("action", "FadeTo has no reverse");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Rounds to the nearest step instead of cutting off: from 255 to 0, t = 0.5 gives 127.5 and
    // sets 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(from_ + (static_cast<float>(to_) - from_) * t)));
}

}  // namespace engine
