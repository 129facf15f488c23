/*
 * Shapes are broken into plain-colour triangles that pile up in verts_, in node space, until
 * clear() empties it, and draw() turns that list into transformed, premultiplied vertices on each
 * call. Every shape ends in triangle(), either directly, through quad() for bands and rectangles,
 * or through fan() for round parts. Drawing leaves verts_ as it is, so a shape is added once and
 * stays; adding it again stacks a second copy on top.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kCircleSegments = 24;
}

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

void DrawNode::triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    verts_.push_back({a, color});
    verts_.push_back({b, color});
    verts_.push_back({c, color});
}

void DrawNode::quad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    triangle(a, b, c, color);
    triangle(a, c, d, color);
}

void DrawNode::fan(const Vec2& centre, float radius, float fromRad, float toRad, int segments, const Color4F& color) {
    // The step is signed, so a toRad below fromRad sweeps the other way; segments must be above
    // zero because it divides here. A full turn in 24 segments gives slices of 15 degrees and 72
    // vertices.
    float step = (toRad - fromRad) / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        float a0 = fromRad + step * static_cast<float>(i), a1 = a0 + step;
        triangle(centre, centre + Vec2(std::cos(a0), std::sin(a0)) * radius,
                 centre + Vec2(std::cos(a1), std::sin(a1)) * radius, color);
    }
}

void DrawNode::drawPolygon(const Vec2* v, int count, const Color4F& fill, float borderWidth, const Color4F& border) {
    if (!v || count < 2) return;
    if (fill.a > 0 && count >= 3)
        for (int i = 1; i + 1 < count; ++i) triangle(v[0], v[i], v[i + 1], fill);
    if (borderWidth > 0 && border.a > 0) {
        // Each edge a band of the border's width, lengthened by half of it at both ends so that
        // the corners are covered.
        float h = borderWidth / 2;
        for (int i = 0; i < count; ++i) {
            Vec2 a = v[i], b = v[(i + 1) % count];
            // Two points share a single edge: i = 1 would wrap from v[1] back to v[0] and cover
            // the same band again.
            if (count == 2 && i == 1) break;
            Vec2 dir = (b - a).getNormalized();
            if (dir == Vec2()) continue;
            // n is perpendicular to the edge and half a border long. For an edge from (0, 0) to
            // (10, 0) with a border of 2, h is 1 and the band spans (-1, -1) to (11, 1).
            Vec2 n(-dir.y * h, dir.x * h);
            Vec2 a2 = a - dir * h, b2 = b + dir * h;
            quad(a2 - n, b2 - n, b2 + n, a2 + n, border);
        }
    }
}

void DrawNode::drawPoly(const Vec2* v, int count, bool closed, const Color4F& color) {
    if (!v || count < 2) return;
    int edges = closed ? count : count - 1;
    for (int i = 0; i < edges; ++i) {
        Vec2 a = v[i], b = v[(i + 1) % count];
        Vec2 dir = (b - a).getNormalized();
        if (dir == Vec2()) continue;
        Vec2 n(-dir.y * 0.5f, dir.x * 0.5f);
        Vec2 a2 = a - dir * 0.5f, b2 = b + dir * 0.5f;
        quad(a2 - n, b2 - n, b2 + n, a2 + n, color);
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    Vec2 d = to - from;
    float len = d.length();
    // With equal ends there is no direction, so the angle is 0, the quad is left out, and the two
    // half discs below meet as a full disc.
    float angle = len > 0 ? std::atan2(d.y, d.x) : 0;
    if (len > 0) {
        Vec2 n = Vec2(-d.y, d.x) / len * radius;
        quad(from - n, to - n, to + n, from + n, color);
    }
    // Round ends: half discs facing away from the segment.
    fan(from, radius, angle + kPi / 2, angle + kPi * 1.5f, kCircleSegments / 2, color);
    fan(to, radius, angle - kPi / 2, angle + kPi / 2, kCircleSegments / 2, color);
}

void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    Vec2 corners[4] = {o, Vec2(d.x, o.y), d, Vec2(o.x, d.y)};
    drawPoly(corners, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    quad(o, Vec2(d.x, o.y), d, Vec2(o.x, d.y), color);
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    if (radius > 0) fan(pos, radius, 0, 2 * kPi, kCircleSegments, color);
}

void DrawNode::clear() { verts_.clear(); }

void DrawNode::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    if (!renderer || verts_.empty()) return;
    const float opacity = displayedOpacity_ / 255.0f;
    // A command indexes at most 65,536 vertices; big drawings go out in several.
    const size_t perCommand = Renderer::kMaxBatchVertices / 3 * 3;
    for (size_t start = 0; start < verts_.size(); start += perCommand) {
        // The chunk size is a multiple of three, 65,535 for a limit of 65,536, so no triangle is
        // split between two commands. Indices restart at 0 in each chunk, which keeps them within
        // 16 bits.
        size_t n = std::min(perCommand, verts_.size() - start);
        world_.resize(n);
        indices_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Vertex& v = verts_[start + i];
            float a = std::clamp(v.color.a * opacity, 0.0f, 1.0f);
            // Channels are clamped before alpha is applied. Red 0.5 with alpha 1 at displayed
            // opacity 128 gives a = 128 / 255 and a stored red of 64.
            auto c = [a](float x) { return static_cast<uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * a * 255)); };
            world_[i] = {transform.apply(v.pos),
                         Color4B(c(v.color.r), c(v.color.g), c(v.color.b), static_cast<uint8_t>(std::lround(a * 255))),
                         0, 0};
            indices_[i] = static_cast<uint16_t>(i);
        }
        RenderState state;
        state.blend = blend_;
        renderer->addTriangles(globalZOrder_, state, world_.data(), n, indices_.data(), n);
    }
}

}  // namespace engine
