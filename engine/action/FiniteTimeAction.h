// FiniteTimeAction: an action with a known duration in seconds (0 for instant ones). Only these
// can be put in sequences, spawns and repeats.
#pragma once
#include "engine/scene/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float duration_ = 0;
};

}  // namespace engine
