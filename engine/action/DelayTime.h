// DelayTime: does nothing for a duration; the pause between the steps of a Sequence.
#pragma once
#include "engine/action/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override {}
};

}  // namespace engine
