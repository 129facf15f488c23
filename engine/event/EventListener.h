// EventListener: the base of the listener kinds. A listener is registered with the EventDispatcher
// either for a node (scene-graph priority) or with a fixed priority; the dispatcher retains it while
// registered.
#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };

    Type getType() const { return type_; }
    // Custom listeners: the event name. Others: a fixed id per kind.
    const std::string& getListenerID() const { return id_; }
    // False when no callback is set: such a listener cannot be registered.
    virtual bool checkAvailable() const = 0;

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph-priority listener, else null.
    Node* getAssociatedNode() const { return node_; }
    // 0 for scene-graph-priority listeners.
    int getFixedPriority() const { return fixedPriority_; }

protected:
    EventListener(Type type, std::string id) : type_(type), id_(std::move(id)) {}
    void setListenerID(const std::string& id) { id_ = id; }

private:
    friend class EventDispatcher;
    Type type_;
    std::string id_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;  // registration order, breaks ties between equal fixed priorities
};

}  // namespace engine
