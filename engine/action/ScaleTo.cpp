/*
 * Interpolates both scale axes from the values read at start to the end values, which ScaleBy
 * replaces after calling this start.
 */
#include "engine/action/ScaleTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return createAutoreleased<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}

// Copies the end fields as they stand, so a subclass that rewrites them at start needs its own
// clone(), as ScaleBy has.
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleTo* ScaleTo::reverse() const {
    logError("action", "ScaleTo has no reverse");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // From 1 to 3, t = 0.25 sets 1.5.
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

}  // namespace engine
