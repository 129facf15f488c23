/*
 * Creates autoreleased listeners for grouped touches, with no callbacks set yet.
 */
#include "engine/event/EventListenerTouchAllAtOnce.h"

namespace engine {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}

}  // namespace engine
