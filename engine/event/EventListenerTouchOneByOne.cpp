/*
 * Creates autoreleased single-touch listeners, unavailable until onTouchBegan is set.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

}  // namespace engine
