// RepeatForever: restarts an interval action each time it ends, for as long as it runs. Time
// left over at the end of a round is carried into the next one, so long runs do not drift.
#pragma once
#include "engine/action/ActionInterval.h"

namespace engine {

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
