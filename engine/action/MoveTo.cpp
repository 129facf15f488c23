/*
 * Lets MoveBy do the stepping by turning an absolute end position into a relative delta.
 */
#include "engine/action/MoveTo.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAutoreleased<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return MoveBy::init(duration, Vec2());
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

MoveTo* MoveTo::reverse() const {
    logError("action", "MoveTo has no reverse");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The delta can only be computed at start: from (10, 0) to an end of (30, 5) it is (20, 5).
    delta_ = end_ - target->getPosition();
}

}  // namespace engine
