/*
 * Tracks a touch's start, previous and current points; the first call makes all three equal.
 */
#include "engine/event/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& location) {
    id_ = id;
    if (!started_) {
        start_ = previous_ = location;
        started_ = true;
    } else {
        previous_ = location_;
    }
    location_ = location;
}

}  // namespace engine
