// EaseBackIn: pulls back a little before going forward (the clock dips below 0 early on).
// Reversed, it is an EaseBackOut of the reversed inner action.
#pragma once
#include "engine/action/ActionEase.h"

namespace engine {

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

    float ease(float t) const override;
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
};

}  // namespace engine
