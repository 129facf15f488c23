/*
 * Shakes a node by placing it, on each update, at its starting position plus a fresh random
 * offset. startWithTarget stores that position, so the jumps do not add up, and stop restores it.
 * Any move made by other code during the shake is overwritten.
 */
#include "game/world/Shark.h"

#include "engine/base/Random.h"
#include "engine/scene/Node.h"

float fgRangeRand(float a, float b) {
    return static_cast<float>(engine::gameRandom().rand31() * (1.0 / 2147483648.0)) * (b - a) + a;
}

Shark* Shark::create(float duration, float strength) { return create(duration, strength, strength); }

Shark* Shark::create(float duration, float strengthX, float strengthY) {
    return engine::createAutoreleased<Shark>(duration, strengthX, strengthY);
}

bool Shark::init(float duration, float strengthX, float strengthY) {
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return initWithDuration(duration);
}

Shark* Shark::clone() const { return create(duration_, strengthX_, strengthY_); }
// Negative strengths merely swap the ends passed to fgRangeRand, so the reversed shake covers the
// same span.
Shark* Shark::reverse() const { return create(duration_, -strengthX_, -strengthY_); }

void Shark::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
}

void Shark::update(float) {
    if (!target_) return;
    float dx = fgRangeRand(-strengthX_, strengthX_);
    float dy = fgRangeRand(-strengthY_, strengthY_);
    target_->setPosition(startPosition_ + engine::Vec2(dx, dy));
}

void Shark::stop() {
    if (target_) target_->setPosition(startPosition_);
    engine::ActionInterval::stop();
}
