// DrawNode: plain-colour shapes kept as triangles in node space and drawn in one command: filled
// and outlined polygons, segments with round ends, rectangles, dots. Colours are straight alpha
// (Color4F); they are premultiplied, and multiplied by the node's displayed opacity, when drawn.
// Polygons are filled as a fan from their first vertex, so fills want convex shapes.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();

    // Filled with `fill` (alpha 0: no fill) and outlined with a border `borderWidth` points wide
    // centred on the edges (0: no border).
    void drawPolygon(const Vec2* verts, int count, const Color4F& fill, float borderWidth, const Color4F& border);
    void drawSolidPoly(const Vec2* verts, int count, const Color4F& color) {
        drawPolygon(verts, count, color, 0, color);
    }
    // An outline one point wide.
    void drawPoly(const Vec2* verts, int count, bool closed, const Color4F& color);
    // A thick line from `from` to `to` with round ends of `radius` (half the thickness).
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color) { drawSegment(from, to, 0.5f, color); }
    // Axis-aligned rectangle between two corners: outlined one point wide, or filled.
    void drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    size_t getVertexCount() const { return verts_.size(); }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void quad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);  // a b c d around
    void fan(const Vec2& centre, float radius, float fromRad, float toRad, int segments, const Color4F& color);

    struct Vertex {
        Vec2 pos;
        Color4F color;
    };
    std::vector<Vertex> verts_;  // three per triangle
    std::vector<V2F_C4B_T2F> world_;
    std::vector<uint16_t> indices_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
