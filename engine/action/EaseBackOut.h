// EaseBackOut: goes a little past the end and settles back (the clock rises above 1 late on).
// Reversed, it is an EaseBackIn of the reversed inner action.
#pragma once
#include "engine/action/ActionEase.h"

namespace engine {

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

    float ease(float t) const override;
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
};

}  // namespace engine
