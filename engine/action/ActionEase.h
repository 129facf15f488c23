// ActionEase: wraps an interval action and reshapes its clock with an easing curve. The curve may
// leave [0, 1] on the way (overshoot) but always maps 0 to 0 and 1 to 1, so end values are kept.
#pragma once
#include "engine/action/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return inner_.get(); }
    // The curve: normalised time in, eased time out.
    virtual float ease(float t) const = 0;

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

protected:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
