/*
 * Draws only the part of a sprite that the percentage covers, as a rectangle for a bar or a
 * triangle fan for a radial sweep. Both shapes are worked out in a unit square, (0, 0) at bottom
 * left and (1, 1) at top right, and vertexAt maps their points onto the sprite's quad. The sprite
 * supplies geometry, texture coordinates, colour and render state; draw must compute color_ before
 * either shape is built, since vertexAt copies it into each vertex.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is taken at this call only; without a sprite, draw emits nothing.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f));
}

// Per axis, 0 keeps the bar at full extent and 1 makes its extent follow the percentage.
void ProgressTimer::setBarChangeRate(const Vec2& r) {
    barChangeRate_ = Vec2(std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f));
}

V2F_C4B_T2F ProgressTimer::vertexAt(const Vec2& p, const AffineTransform& transform) const {
    const V2F_C4B_T2F* q = sprite_->getQuad();  // bl, br, tl, tr
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    auto bilerp = [&](float bl, float br, float tl, float tr) {
        // Positions and texture coordinates use the same weights, so the picture stays in place as
        // the shape grows instead of stretching; (0.5, 0.5) is the average of all four corners.
        return lerp(lerp(bl, br, p.x), lerp(tl, tr, p.x), p.y);
    };
    V2F_C4B_T2F v;
    v.vertices = transform.apply(Vec2(bilerp(q[0].vertices.x, q[1].vertices.x, q[2].vertices.x, q[3].vertices.x),
                                      bilerp(q[0].vertices.y, q[1].vertices.y, q[2].vertices.y, q[3].vertices.y)));
    v.u = bilerp(q[0].u, q[1].u, q[2].u, q[3].u);
    v.v = bilerp(q[0].v, q[1].v, q[2].v, q[3].v);
    v.colors = color_;
    return v;
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    if (!renderer || !sprite_ || percentage_ <= 0) return;
    // Sprite colour times ours, premultiplied.
    const Color3B& sc = sprite_->getDisplayedColor();
    // Integer arithmetic rounds down: two opacities of 128 give 64.
    int a = displayedOpacity_ * sprite_->getDisplayedOpacity() / 255;
    auto ch = [&](uint8_t s, uint8_t o) { return static_cast<uint8_t>(s * o / 255 * a / 255); };
    color_ = Color4B(ch(sc.r, displayedColor_.r), ch(sc.g, displayedColor_.g), ch(sc.b, displayedColor_.b),
                     static_cast<uint8_t>(a));
    if (type_ == Type::BAR) drawBar(renderer, transform);
    else drawRadial(renderer, transform);
}

void ProgressTimer::drawBar(Renderer* renderer, const AffineTransform& transform) {
    const float alpha = percentage_ / 100.0f;
    // Half extents: full along an axis that does not change, `alpha` of it along one that does.
    Vec2 half((1 - barChangeRate_.x + alpha * barChangeRate_.x) / 2,
              (1 - barChangeRate_.y + alpha * barChangeRate_.y) / 2);
    // At 25 percent with rate (1, 0) and midpoint (0, 0.5), half is (0.125, 0.5), so x runs from
    // -0.125 to 0.125; sliding it right gives 0 to 0.25, the left quarter.
    Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
    // Slide the rectangle back inside the sprite when the midpoint sits near an edge.
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    // Same corner order as the sprite's quad: bottom left, bottom right, top left, top right.
    V2F_C4B_T2F q[4] = {vertexAt(lo, transform), vertexAt({hi.x, lo.y}, transform), vertexAt({lo.x, hi.y}, transform),
                        vertexAt(hi, transform)};
    renderer->addQuads(globalZOrder_, sprite_->getRenderState(), q, 1);
}

void ProgressTimer::drawRadial(Renderer* renderer, const AffineTransform& transform) {
    const float sweep = 2 * kPi * percentage_ / 100.0f;
    const Vec2 m = midpoint_;
    const float sign = reverse_ ? -1.0f : 1.0f;
    // Angles are measured from twelve o'clock in the sweep's direction.
    auto dirAt = [sign](float a) { return Vec2(sign * std::sin(a), std::cos(a)); };
    auto angleOf = [&](const Vec2& p) {
        // Inverse of dirAt, with negative results wrapped into a full turn: from the centre,
        // corner (0, 0) gives -135 degrees, which becomes 225.
        float a = std::atan2(sign * (p.x - m.x), p.y - m.y);
        return a < 0 ? a + 2 * kPi : a;
    };
    // Finds where the ray from the midpoint leaves the unit square by taking the nearest side it
    // heads towards. The small limits skip sides the ray runs almost parallel to, avoiding a
    // division by nearly zero.
    auto edgeHit = [&](float a) {
        Vec2 d = dirAt(a);
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
        return m + d * t;
    };
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        float a = angleOf(c);
        // A corner at angle 0 adds nothing, being on the starting ray or the midpoint itself;
        // those past the sweep are not covered yet.
        if (a > 1e-6f && a < sweep) corners.emplace_back(a, c);
    }
    // The fan joins neighbouring rim points, so corners must follow the sweep's order.
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

    // At 25 percent from the centre, unreversed, the rim is (0.5, 1), (1, 1), (1, 0.5), which
    // makes two triangles.
    std::vector<Vec2> rim{edgeHit(0)};
    for (auto& c : corners) rim.push_back(c.second);
    rim.push_back(edgeHit(sweep));

    verts_.clear();
    indices_.clear();
    verts_.push_back(vertexAt(m, transform));
    for (const Vec2& p : rim) verts_.push_back(vertexAt(p, transform));
    // Vertex 0 is the midpoint, shared by every triangle. There are at most seven vertices, so the
    // 16-bit indices suffice.
    for (size_t i = 1; i + 1 < verts_.size(); ++i) {
        indices_.push_back(0);
        indices_.push_back(static_cast<uint16_t>(i));
        indices_.push_back(static_cast<uint16_t>(i + 1));
    }
    renderer->addTriangles(globalZOrder_, sprite_->getRenderState(), verts_.data(), verts_.size(), indices_.data(),
                           indices_.size());
}

}  // namespace engine
