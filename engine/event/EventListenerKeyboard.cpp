/*
 * Creates autoreleased keyboard listeners; the caller sets the callbacks afterwards.
 */
#include "engine/event/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

}  // namespace engine
