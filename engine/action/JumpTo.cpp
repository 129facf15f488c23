/*
 * Turns a relative jump into an absolute one: init stores the end point with a placeholder
 * distance, and each start works out the real one.
 */
#include "engine/action/JumpTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    return JumpBy::init(duration, Vec2(), height, jumps);
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

JumpTo* JumpTo::reverse() const {
    logError("action", "JumpTo has no reverse");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Starting at (10, 0) with end_ at (30, 0) gives (20, 0); a restart measures again.
    delta_ = end_ - target->getPosition();
}

}  // namespace engine
