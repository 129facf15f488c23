#include "game/core/Pitfall.h"

void Pitfall::destroy() { removeFromParent(); }

engine::Rect Pitfall::getBoundingBox() const {
    const engine::Vec2& p = getPosition();
    switch (type) {
    case Gas: return {p.x, p.y - 2, width, height};
    // The spike picture has a little empty margin at each side: it only hurts over the blades.
    case Ground_Thorns:
    case Ground_Thorns_2: return {p.x + 3, p.y, width - 6, height};
    default: return {p.x, p.y, width, height};
    }
}

engine::Vec2 Pitfall::getCenterPos() const { return {getPositionX() + width / 2, getPositionY() + height / 2}; }
