/*
 * Derives visibility from the time fraction alone, saving the target's own visibility at the start
 * and putting it back in stop().
 */
#include "engine/action/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, int times) { return createAutoreleased<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
    // update() divides by this count, so zero must not get through.
    if (times <= 0) return false;
    times_ = times;
    return initWithDuration(duration);
}

Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    float slice = 1.0f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    // With 2 blinks a slice is 0.5: t = 0.2 is hidden, t = 0.3 is shown.
    target_->setVisible(m > slice / 2);
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

}  // namespace engine
