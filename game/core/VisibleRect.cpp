/*
 * Asks the Director for the visible origin and size and derives the named points as fractions of
 * the width and height. Nothing is cached, so a caller that keeps a point has to ask again after
 * the view changes.
 */
#include "game/core/VisibleRect.h"

#include "engine/core/Director.h"

using engine::Rect;
using engine::Vec2;

Rect VisibleRect::getVisibleRect() {
    auto* d = engine::Director::getInstance();
    Vec2 o = d->getVisibleOrigin();
    engine::Size s = d->getVisibleSize();
    return Rect(o.x, o.y, s.width, s.height);
}

namespace {
// A point of the visible rect by fractions of its width and height.
Vec2 at(float fx, float fy) {
    Rect r = VisibleRect::getVisibleRect();
    // With origin (0, 60) and size 960 x 520, at(0.5, 1) gives (480, 580).
    return Vec2(r.origin.x + r.size.width * fx, r.origin.y + r.size.height * fy);
}
}  // namespace

Vec2 VisibleRect::left() { return at(0, 0.5f); }
Vec2 VisibleRect::right() { return at(1, 0.5f); }
Vec2 VisibleRect::top() { return at(0.5f, 1); }
Vec2 VisibleRect::bottom() { return at(0.5f, 0); }
Vec2 VisibleRect::center() { return at(0.5f, 0.5f); }
Vec2 VisibleRect::leftTop() { return at(0, 1); }
Vec2 VisibleRect::rightTop() { return at(1, 1); }
Vec2 VisibleRect::leftBottom() { return at(0, 0); }
Vec2 VisibleRect::rightBottom() { return at(1, 0); }
