// EventListenerKeyboard: key (and gamepad button) presses and releases.
#pragma once
#include <functional>

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    // Shared by all keyboard listeners, so it tells the kind and not the instance.
    static constexpr const char* LISTENER_ID = "__keyboard";
    static EventListenerKeyboard* create();
    bool init() { return true; }
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    // One callback is enough, so the other may be empty and has to be tested before a call.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
};

}  // namespace engine
