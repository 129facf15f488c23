// Action: something that changes a node over time (or at once). The ActionManager drives it:
// startWithTarget() when it is run, step(dt) once per frame until isDone(), then stop().
// update(t) applies the state at normalised time t (0 = start, 1 = end); containers such as
// Sequence and Repeat call it directly on their children. Actions do not retain their target.
#pragma once
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, unstarted copy with the same parameters (auto-released).
    virtual Action* clone() const = 0;
    // The action that undoes this one (auto-released), or null for actions that have no inverse
    // (the absolute ones such as MoveTo: their start is only known once they run).
    virtual Action* reverse() const = 0;

    virtual void startWithTarget(Node* target);
    // Called when the action ends or a container ends it; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const { return true; }
    virtual void step(float dt) {}
    virtual void update(float t) {}

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    // The node the action was last started on; kept after stop() so the manager can find it.
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

}  // namespace engine
