// ActionInterval: an action that runs for its duration. step(dt) accumulates the elapsed time and
// calls update(elapsed / duration), clamped to [0, 1]. The first step after a start does not
// advance the clock: it shows the start state (t = 0) in the frame the action was started, so a
// one-second action at 60 steps per second reaches t = 1 on its 61st step.
#pragma once
#include "engine/action/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    // Time differences this small count as equal, so that frame sums like 60 x (1/60 s) end an
    // action of 1 s on the frame they should despite float rounding.
    static constexpr double kTimeEpsilon = 1e-6;

    bool initWithDuration(float duration);

    float getElapsed() const { return static_cast<float>(elapsed_); }
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    friend class RepeatForever;  // carries the exact time left over from one round to the next
    double elapsed_ = 0;
    bool firstTick_ = true;
};

}  // namespace engine
