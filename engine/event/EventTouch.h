// EventTouch: a phase and the touches it concerns.
#pragma once
#include <vector>

#include "engine/event/Event.h"
#include "engine/event/Touch.h"

namespace engine {

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), code_(code), touches_(std::move(touches)) {}
    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    // Raw pointers that this event does not retain: GLView::dispatchQueuedInput holds the touch
    // during the dispatch, so a listener that keeps one longer needs its own RefPtr.
    std::vector<Touch*> touches_;
};

}  // namespace engine
