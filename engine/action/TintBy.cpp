/*
 * Adds a growing share of a signed difference to the colour read at start, so rounding errors do
 * not build up from one update to the next.
 */
#include "engine/action/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return createAutoreleased<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
    dr_ = dr;
    dg_ = dg;
    db_ = db;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }

TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_), static_cast<int16_t>(-db_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    auto add = [t](uint8_t c, int16_t d) {
        // Clamped before narrowing, as 250 + 20 = 270 would otherwise wrap to 14. The clamp loses
        // the excess: after stopping at 255, a reverse by -20 leads to 235.
        return static_cast<uint8_t>(std::clamp<long>(std::lround(c + d * t), 0, 255));
    };
    target_->setColor(Color3B(add(from_.r, dr_), add(from_.g, dg_), add(from_.b, db_)));
}

}  // namespace engine
