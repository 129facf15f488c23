/*
 * Blends each colour channel from the value read at start to the requested one, always computing
 * from those two ends and not from the last colour set.
 */
#include "engine/action/TintTo.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, Color3B(r, g, b)); }
TintTo* TintTo::create(float duration, const Color3B& c) { return createAutoreleased<TintTo>(duration, c); }

bool TintTo::init(float duration, const Color3B& c) {
    to_ = c;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

TintTo* TintTo::reverse() const {
    logError("action", "TintTo has no reverse");
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read anew at each start, so a repeated run begins with the colour the node has then.
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    auto mix = [t](uint8_t a, uint8_t b) {
        // The float difference may be negative: from 200 to 100, t = 0.25 gives 175.
        return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

}  // namespace engine
