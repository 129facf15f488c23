// EventDispatcher: touch (one-by-one with swallowing, all-at-once), keyboard and custom events.
// Listeners attached to a node get scene-graph priority (the front-most node first, i.e. reverse
// drawing order); others have a fixed priority (lower first; negative before scene-graph ones,
// positive after). Listeners of paused nodes, of nodes not in the running scene, or removed ones get
// nothing.
#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"

namespace engine {

class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Used by Node: a node's listeners follow its pause state and die with it.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

    // The listener follows the node: it gets events only while the node is running in the
    // running scene and not paused, ordered front-most node first.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Lower priorities first; negative ones before all scene-graph listeners, positive ones after.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) listener for the named custom event.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    // Safe at any time, also from inside a callback of the same dispatch.
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void setPriority(EventListener* listener, int fixedPriority);
    bool hasEventListener(const std::string& listenerID) const;
    // Whether a listener of `node` that would be given touches now claims every touch (see
    // EventListenerTouchOneByOne::setClaimsEveryTouch).
    bool blocksTouchesBehind(const Node* node) const;
    // Whether `node` has a touch listener that would be given touches now.
    bool hasTouchListener(const Node* node) const;
    size_t getListenerCount() const;

    // While disabled, nothing is dispatched.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

private:
    void dispatchTouchEvent(EventTouch* event);
    bool enabled_ = true;
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
