// RotateTo: turns the target to an angle (degrees, clockwise) the short way round. The end angle
// equals the requested one modulo 360: from 0 to 270 the node turns by -90 and ends at -90.
#pragma once
#include "engine/action/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;  // null: absolute
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float dst_ = 0, start_ = 0, diff_ = 0;
};

}  // namespace engine
