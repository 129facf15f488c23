/*
 * Holds the geometry operations that are not inline: rectangle bounds, and building and inverting
 * affine transforms.
 */
#include "engine/base/Types.h"

#include <algorithm>

namespace engine {

Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect AffineTransform::apply(const Rect& r) const {
    // Rotation or a negative scale can make any corner the extreme one, so all four are
    // transformed.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as scaling(0, 1), cannot be inverted; the identity
    // is returned instead of dividing by zero.
    if (det == 0) return IDENTITY;
    float id = 1.0f / det;
    // The last two terms undo the translation: scale 2 with tx 10 gives -5.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

AffineTransform AffineTransform::rotation(float r) {
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

}  // namespace engine
