// RotateBy: turns the target by an angle (degrees, clockwise positive) over a duration.
#pragma once
#include "engine/action/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool init(float duration, float deltaDegrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0, start_ = 0;
};

}  // namespace engine
