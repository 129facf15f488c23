// EventListenerCustom: called for custom events of one name.
#pragma once
#include <functional>
#include <string>

#include "engine/event/EventCustom.h"
#include "engine/event/EventListener.h"

namespace engine {

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;
    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);
    bool init(const std::string& eventName, const Callback& callback);
    // The ID stays empty until init puts the event name there.
    EventListenerCustom() : EventListener(Type::CUSTOM, "") {}

    Callback onEvent;
    // An empty std::function converts to false, so a listener created with a null callback reports
    // itself as unavailable.
    bool checkAvailable() const override { return static_cast<bool>(onEvent); }
};

}  // namespace engine
