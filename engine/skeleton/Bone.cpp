#include "engine/skeleton/Bone.h"

#include <cmath>

namespace engine::skel {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// Sine and cosine of an angle in degrees, accurate to a few units in the last place of a float.
// The library's sincosf is a call per bone per frame; this inlines to a handful of multiplies.
inline void sinCosDeg(float deg, float& s, float& c) {
    if (!(deg > -1e6f && deg < 1e6f)) {  // far out (or NaN): let the library reduce it
        s = std::sin(deg * kDegToRad);
        c = std::cos(deg * kDegToRad);
        return;
    }
    // Nearest quarter turn q, remainder r in [-45, 45] degrees.
    int q = static_cast<int>(deg * (1.0f / 90.0f) + (deg >= 0 ? 0.5f : -0.5f));
    float r = (deg - static_cast<float>(q) * 90.0f) * kDegToRad;
    float r2 = r * r;
    float sr = r * (1 + r2 * (-1.0f / 6 + r2 * (1.0f / 120 + r2 * (-1.0f / 5040 + r2 * (1.0f / 362880)))));
    float cr = 1 + r2 * (-0.5f + r2 * (1.0f / 24 + r2 * (-1.0f / 720 + r2 * (1.0f / 40320))));
    switch (q & 3) {
    case 0:
        s = sr;
        c = cr;
        break;
    case 1:
        s = cr;
        c = -sr;
        break;
    case 2:
        s = -sr;
        c = -cr;
        break;
    default:
        s = -cr;
        c = sr;
        break;
    }
}
}  // namespace

void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
    inherit = data->inherit;
}

__attribute__((always_inline)) inline void Bone::worldFrom(float x, float y, float rotation, float scaleX, float scaleY,
                                                           float shearX, float shearY, float skelX, float skelY,
                                                           float sx, float sy) {
    // Local matrix columns: the x axis turned by rotation + shearX, the y axis by rotation + 90 + shearY.
    float cx, sxn;
    sinCosDeg(rotation + shearX, sxn, cx);
    float la = cx * scaleX, lc = sxn * scaleX, lb, ld;
    if (shearY == 0 && shearX == 0) {
        lb = -sxn * scaleY;  // cos(r + 90) = -sin(r), sin(r + 90) = cos(r)
        ld = cx * scaleY;
    } else {
        float cy, sy;
        sinCosDeg(rotation + 90 + shearY, sy, cy);
        lb = cy * scaleY;
        ld = sy * scaleY;
    }
    if (!parent) {
        a = la * sx;
        b = lb * sx;
        c = lc * sy;
        d = ld * sy;
        worldX = x * sx + skelX;
        worldY = y * sy + skelY;
        return;
    }
    const float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    worldX = pa * x + pb * y + parent->worldX;
    worldY = pc * x + pd * y + parent->worldY;
    if (inherit == Inherit::Normal) {
        a = pa * la + pb * lc;
        b = pa * lb + pb * ld;
        c = pc * la + pd * lc;
        d = pc * lb + pd * ld;
        return;
    }
    // The other modes drop part of the parent's matrix. Work without the skeleton's scale (which
    // every world matrix carries) and put it back at the end.
    float isx = sx != 0 ? 1 / sx : 0, isy = sy != 0 ? 1 / sy : 0;
    float qa = pa * isx, qb = pb * isx, qc = pc * isy, qd = pd * isy;
    float ma, mb, mc, md;
    switch (inherit) {
    case Inherit::OnlyTranslation:
        ma = 1;
        mb = 0;
        mc = 0;
        md = 1;
        break;
    case Inherit::NoRotationOrReflection: {
        // Keep the parent's axis lengths only.
        float len = std::sqrt(qa * qa + qc * qc);
        float det = std::fabs(qa * qd - qb * qc);
        ma = len;
        mb = 0;
        mc = 0;
        md = len > 1e-5f ? det / len : 0;
        break;
    }
    default: {
        // NoScale / NoScaleOrReflection: keep the parent's rotation, unit length axes.
        float angle = std::atan2(qc, qa);
        float ca = std::cos(angle), sa = std::sin(angle);
        ma = ca;
        mb = -sa;
        mc = sa;
        md = ca;
        if (inherit == Inherit::NoScale && qa * qd - qb * qc < 0) {
            mb = -mb;
            md = -md;
        }
        break;
    }
    }
    a = (ma * la + mb * lc) * sx;
    b = (ma * lb + mb * ld) * sx;
    c = (mc * la + md * lc) * sy;
    d = (mc * lb + md * ld) * sy;
}

void Bone::updateWorldTransform(float skelX, float skelY, float sx, float sy) {
    worldFrom(x, y, rotation, scaleX, scaleY, shearX, shearY, skelX, skelY, sx, sy);
}

void Bone::updateAppliedWorldTransform(float skelX, float skelY, float sx, float sy) {
    worldFrom(ax, ay, arotation, ascaleX, ascaleY, ashearX, ashearY, skelX, skelY, sx, sy);
}

float Bone::getWorldRotationX() const { return std::atan2(c, a) * kRadToDeg; }
float Bone::getWorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::getWorldScaleY() const { return std::sqrt(b * b + d * d); }

}  // namespace engine::skel
