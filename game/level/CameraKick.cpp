/*
 * Keeps one fading kick and turns it, step by step, into a random drawing offset for the target
 * node.
 */
#include "game/level/CameraKick.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "game/data/GameSettings.h"

void CameraKick::kick(float points, float seconds) {
    // What is left of the running kick: 8 points over 0.4 s with 0.1 s to go make 2, so a new kick
    // of 3 replaces it.
    const float now = left_ > 0 && seconds_ > 0 ? strength_ * left_ / seconds_ : 0;
    if (points < now) return;
    strength_ = points;
    seconds_ = left_ = std::max(seconds, 1e-3f);
}

void CameraKick::step(float dt, engine::Node* target) {
    offset_ = engine::Vec2();
    if (left_ > 0) {
        const float a = strength_ * left_ / seconds_;
        left_ = std::max(0.0f, left_ - dt);
        // Whole points, so the tiles stay sharp.
        offset_ = engine::Vec2(std::round(random_.range(-a, a)), std::round(random_.range(-a, a)));
        // The random numbers are drawn even with shake turned off, so their sequence does not
        // depend on the setting.
        if (!GameSettings::current().screenShake) offset_ = engine::Vec2();
    }
    if (target) target->setDrawTransform(engine::AffineTransform::translation(offset_.x, offset_.y));
}
