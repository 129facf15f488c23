/*
 * Reuses ScaleTo's interpolation by deriving the end scale from the start scale when the action
 * starts.
 */
#include "engine/action/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float f) { return create(duration, f, f); }
ScaleBy* ScaleBy::create(float duration, float fx, float fy) { return createAutoreleased<ScaleBy>(duration, fx, fy); }

bool ScaleBy::init(float duration, float fx, float fy) {
    // Kept apart from the end fields, which each start overwrites; clone() and reverse() need the
    // plain factors.
    byX_ = fx;
    byY_ = fy;
    return ScaleTo::init(duration, fx, fy);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }

ScaleBy* ScaleBy::reverse() const {
    // A zero factor cannot be undone; keep it rather than dividing by zero.
    float rx = byX_ != 0 ? 1 / byX_ : 0, ry = byY_ != 0 ? 1 / byY_ : 0;
    return create(duration_, rx, ry);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale the base call has just read: 2 with a factor of 1.5 ends at 3.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

}  // namespace engine
