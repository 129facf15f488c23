/*
 * Bends the inner action's clock with a cubic that starts out negative; reversing needs an inner
 * action that can itself be reversed, otherwise the result is null.
 */
#include "engine/action/EaseBackIn.h"

#include "engine/action/EaseBackOut.h"

namespace engine {

namespace {
constexpr float kOvershoot = 1.70158f;  // a 10 % dip
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createAutoreleased<EaseBackIn>(action); }

float EaseBackIn::ease(float t) const {
    if (t <= 0 || t >= 1) return t;
    // At t = 0.5 this gives about -0.088.
    return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

EaseBackIn* EaseBackIn::clone() const { return create(inner_->clone()); }

ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackOut::create(r) : nullptr;
}

}  // namespace engine
