// EventKeyboard: a key (or gamepad button) going down or up.
#pragma once
#include "engine/event/Event.h"
#include "engine/event/KeyCode.h"

namespace engine {

class EventKeyboard : public Event {
public:
    using KeyCode = engine::KeyCode;

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

}  // namespace engine
