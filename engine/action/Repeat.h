// Repeat: runs an action a number of times in a row; its duration is that many times the inner
// one's. Each round restarts the inner action from the target's state at that moment.
#pragma once
#include "engine/action/ActionInterval.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
};

}  // namespace engine
