// Event: the base of what the EventDispatcher hands to listeners. Events usually live on the
// dispatcher's (or the caller's) stack for the length of one dispatch.
#pragma once
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    // Listeners after the current one get nothing.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* n) { currentTarget_ = n; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine
