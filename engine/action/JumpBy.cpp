/*
 * Adds a hop height to a straight move and writes the sum as the node's position. Each update
 * first shifts the path by whatever else moved the node, which is what lets several moves stack.
 */
#include "engine/action/JumpBy.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 0) return false;
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the distance is negated; the hops still rise the same way.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola 4h·f·(1 − f) over its fraction f; the whole jump lands on the delta.
    float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // An eased clock may run past 1, where a new hop would otherwise begin.
    if (t >= 1.0f) f = 0;
    // With height 100 and 2 jumps, t = 0.25 gives f = 0.5, the top of the first hop at 100.
    float y = height_ * 4 * f * (1 - f) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 current = target_->getPosition();
    start_ += current - previous_;
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}

}  // namespace engine
