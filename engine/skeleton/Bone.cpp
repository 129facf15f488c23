#include "engine/skeleton/Bone.h"

#include <cmath>

namespace engine::skel {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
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

void Bone::updateWorldTransform(float skelX, float skelY, float sx, float sy) {
    // Local matrix columns: the x axis turned by rotation + shearX, the y axis by rotation + 90 + shearY.
    float rx = (rotation + shearX) * kDegToRad;
    float cx = std::cos(rx), sxn = std::sin(rx);
    float la = cx * scaleX, lc = sxn * scaleX, lb, ld;
    if (shearY == 0 && shearX == 0) {
        lb = -sxn * scaleY;  // cos(r + 90) = -sin(r), sin(r + 90) = cos(r)
        ld = cx * scaleY;
    } else {
        float ry = (rotation + 90 + shearY) * kDegToRad;
        lb = std::cos(ry) * scaleY;
        ld = std::sin(ry) * scaleY;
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
            ma = 1; mb = 0; mc = 0; md = 1;
            break;
        case Inherit::NoRotationOrReflection: {
            // Keep the parent's axis lengths only.
            float len = std::sqrt(qa * qa + qc * qc);
            float det = std::fabs(qa * qd - qb * qc);
            ma = len; mb = 0; mc = 0; md = len > 1e-5f ? det / len : 0;
            break;
        }
        default: {
            // NoScale / NoScaleOrReflection: keep the parent's rotation, unit length axes.
            float angle = std::atan2(qc, qa);
            float ca = std::cos(angle), sa = std::sin(angle);
            ma = ca; mb = -sa; mc = sa; md = ca;
            if (inherit == Inherit::NoScale && qa * qd - qb * qc < 0) { mb = -mb; md = -md; }
            break;
        }
    }
    a = (ma * la + mb * lc) * sx;
    b = (ma * lb + mb * ld) * sx;
    c = (mc * la + md * lc) * sy;
    d = (mc * lb + md * ld) * sy;
}

float Bone::getWorldRotationX() const { return std::atan2(c, a) * kRadToDeg; }
float Bone::getWorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::getWorldScaleY() const { return std::sqrt(b * b + d * d); }

}  // namespace engine::skel
