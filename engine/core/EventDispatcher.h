// EventDispatcher: touch (one-by-one with swallowing, all-at-once), keyboard and custom events.
// Listeners attached to a node get scene-graph priority (the front-most node first, i.e. reverse
// drawing order); others have a fixed priority (lower first; negative before scene-graph ones,
// positive after). Listeners of paused nodes, of nodes not in the running scene, or removed ones get
// nothing.
#pragma once
#include <string>

#include "engine/base/Ref.h"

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

    // The rest of the interface (listener classes, add/remove/dispatch) is declared below by the
    // event system's own headers.
private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
