// EventListenerTouchAllAtOnce: sees every touch of a phase together, after the one-by-one listeners
// (touches they swallowed are left out).
#pragma once
#include <functional>
#include <vector>

#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"

namespace engine {

class Event;

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__touch_all_at_once";
    static EventListenerTouchAllAtOnce* create();
    bool init() { return true; }
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID) {}

    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;
    Callback onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;

    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }
};

}  // namespace engine
