// ActionInstant: an action that happens at once. Run on its own it fires on its first step; in a
// Sequence it fires exactly once, in the frame the sequence reaches its place.
#pragma once
#include "engine/action/FiniteTimeAction.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override { update(1.0f); }

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
};

}  // namespace engine
