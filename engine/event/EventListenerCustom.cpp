/*
 * Sets up a listener for one custom event: init replaces the constructor's empty ID with the event
 * name and stores the callback.
 */
#include "engine/event/EventListenerCustom.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback) {
    return createAutoreleased<EventListenerCustom>(eventName, callback);
}

bool EventListenerCustom::init(const std::string& eventName, const Callback& callback) {
    setListenerID(eventName);
    onEvent = callback;
    return true;
}

}  // namespace engine
