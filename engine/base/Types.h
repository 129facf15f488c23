// Geometry and colour value types of the engine: Vec2, Size, Rect, AffineTransform, colours.
// Points of the design resolution, origin bottom-left, y up. Plain values, no allocation.
#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.0f; }
inline float radToDeg(float r) { return r * 180.0f / kPi; }

// Equality on vectors is exact, component by component; use fuzzyEquals for results of arithmetic,
// where rounding can leave two equal-looking points slightly apart.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths: compare against the limit
    // squared, so 25 for a limit of 5.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector, negative when clockwise, zero when
    // parallel: (1, 0) cross (0, 1) is 1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    Vec2 getNormalized() const {
        float l = length();
        // A zero vector has no direction, so it stays zero rather than turning into NaN through 0
        // / 0.
        return l > 0 ? Vec2(x / l, y / l) : Vec2();
    }
    // Measured counter-clockwise from the positive x axis, between -pi and pi: (0, 1) gives pi / 2
    // and (0, -1) gives -pi / 2.
    float getAngle() const { return std::atan2(y, x); }  // radians
    // Rotates the offset from the pivot, then adds the pivot back. Positive angles turn
    // counter-clockwise: (2, 1) around (1, 1) by pi / 2 has offset (1, 0), which becomes (0, 1),
    // giving (1, 2) up to rounding.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        Vec2 d = *this - pivot;
        return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    // The factor is not clamped, so values outside 0 to 1 extrapolate: from (0, 0) to (10, 0) with
    // t = 1.5 gives (15, 0).
    constexpr Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    // The tolerance applies to each axis separately, not to the distance: with eps 1, (0, 0) and
    // (1, 1) match although they are about 1.41 apart.
    bool fuzzyEquals(const Vec2& o, float eps) const { return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps; }

    // Only declared here because a class is still incomplete inside its own body; the inline
    // constexpr definitions follow it, and the other types below do the same.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }
inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

// The origin is the minimum corner and the size is expected to be non-negative: a negative width
// puts getMaxX() below getMinX(), and containsPoint() then rejects every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr bool equals(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator==(const Rect& o) const { return equals(o); }

    // Edges count as inside: a point on the border is contained.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges intersect: rectangles that share only a border line or a corner do intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        // Two rectangles are apart only if one ends before the other begins on some axis; anything
        // else intersects. With x spans 0..10 and 10..15, 10 < 10 is false, so they are not apart
        // on x.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // An empty rectangle still counts through its origin: ZERO joined with (5, 5, 1, 1) gives (0,
    // 0, 6, 6). Start accumulating from the first real rectangle, not from ZERO.
    Rect unionWithRect(const Rect& r) const;
    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

// 2D affine transform, column-vector convention:  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the x axis vector lands, (c, d) where the y
    // axis vector lands, and (tx, ty) where the origin lands.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // For directions and offsets, which must turn and scale but not move, so the translation is
    // left out.
    constexpr Vec2 applyVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Rect apply(const Rect& r) const;  // bounding box of the transformed rectangle
    // this ∘ other: first other, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes (1, 0) to (12, 0), while the
        // reverse product adds 10 first and gives (22, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Gives IDENTITY when the determinant is exactly zero, so a caller that must notice a
    // collapsed transform has to test for it beforehand.
    AffineTransform inverse() const;
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(float radiansCCW);
    static const AffineTransform IDENTITY;
};
inline constexpr AffineTransform AffineTransform::IDENTITY{};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY, ORANGE;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4B WHITE, BLACK;
};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps the byte range 0..255 onto 0..1, so 255 becomes exactly 1. No channel is multiplied by
    // alpha here.
    constexpr explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr explicit Color4F(const Color3B& c, float a_ = 1)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}
};

// Source and destination factors as GL enums (GL_ONE = 1, GL_ONE_MINUS_SRC_ALPHA = 0x0303 ...).
// Textures are uploaded with premultiplied alpha, so the default is ONE, ONE_MINUS_SRC_ALPHA.
struct BlendFunc {
    uint32_t src = 1, dst = 0x0303;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static const BlendFunc ALPHA_PREMULTIPLIED, ALPHA_NON_PREMULTIPLIED, ADDITIVE, DISABLE;
};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x0303};
// The source factor is GL_SRC_ALPHA, so blending itself multiplies the colour by alpha; using this
// with premultiplied pixels would apply alpha twice and darken soft edges.
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302, 0x0303};
// The destination factor of 1 keeps what is already drawn in full and adds the alpha-weighted
// source on top, so the result can only get brighter.
inline constexpr BlendFunc BlendFunc::ADDITIVE{0x0302, 1};
// Factors one and zero make the source replace the destination, whatever its alpha.
inline constexpr BlendFunc BlendFunc::DISABLE{1, 0};

}  // namespace engine
