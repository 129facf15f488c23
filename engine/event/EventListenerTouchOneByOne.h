// EventListenerTouchOneByOne: sees touches one at a time. Returning true from onTouchBegan claims
// the touch: its moved/ended/cancelled then go to this listener only among the one-by-one
// listeners that did not claim it, and with swallowing on, listeners below never see it at all.
#pragma once
#include <functional>
#include <vector>

#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"

namespace engine {

class Event;

class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__touch_one_by_one";
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that hands every phase to `handler`'s handleTouchBegan, -Moved, -Ended
    // and -Cancelled: the scroll views, whose handlers are also called by nodes that forward touches
    // they claimed themselves.
    template <class Handler>
    static EventListenerTouchOneByOne* createSwallowingFor(Handler* handler) {
        auto* listener = create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [handler](Touch* t, Event*) { return handler->handleTouchBegan(t); };
        listener->onTouchMoved = [handler](Touch* t, Event*) { handler->handleTouchMoved(t); };
        listener->onTouchEnded = [handler](Touch* t, Event*) { handler->handleTouchEnded(t); };
        listener->onTouchCancelled = [handler](Touch* t, Event*) { handler->handleTouchCancelled(t); };
        return listener;
    }

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    // Claims every touch wherever it lands (a modal layer's guard): nothing drawn behind its
    // node can be touched while it listens. Read by the tools that list what a tap can reach.
    void setClaimsEveryTouch(bool on) { claimsEvery_ = on; }
    bool claimsEveryTouch() const { return claimsEvery_; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool claimsEvery_ = false;
    std::vector<RefPtr<Touch>> claimed_;
};

}  // namespace engine
