/*
 * Bends the inner action's clock with the mirror image of the EaseBackIn curve, and passes on a
 * null when the inner action has no reverse.
 */
#include "engine/action/EaseBackOut.h"

#include "engine/action/EaseBackIn.h"

namespace engine {

namespace {
constexpr float kOvershoot = 1.70158f;  // a 10 % overshoot
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createAutoreleased<EaseBackOut>(action); }

float EaseBackOut::ease(float t) const {
    if (t <= 0 || t >= 1) return t;
    // Measured back from the end: t = 0.5 gives u = -0.5 and a result of about 1.088.
    float u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }

ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackIn::create(r) : nullptr;
}

}  // namespace engine
