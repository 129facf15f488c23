/*
 * Pulls the listed bones towards one target bone, with a separate mix for each part of the pose. A
 * local constraint changes the bones' applied values and then rebuilds their world transforms; the
 * other path edits the world matrices in place. There the steps build on each other: rotation,
 * position, scale and shear run in that order, and the later ones measure the matrix that the
 * earlier ones left.
 */
#include "engine/skeleton/TransformConstraint.h"

#include <cmath>

#include "engine/skeleton/AngleWrap.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

namespace {
constexpr float kPi = 3.14159265358979323846f, kDegRad = kPi / 180;
float wrapRad(float r) { return wrapRadians(r); }
}  // namespace

void TransformConstraint::apply(Skeleton& sk) const {
    const TransformConstraintData& d = *data_;
    // Has to come before the cast to size_t below, which would turn -1 into a huge index.
    if (d.target < 0) return;
    if (mixRotate == 0 && mixX == 0 && mixY == 0 && mixScaleX == 0 && mixScaleY == 0 && mixShearY == 0) return;
    auto& bones = sk.getBones();
    const Bone& t = bones[static_cast<size_t>(d.target)];
    if (d.local) {
        for (int bi : d.bones) {
            Bone& b = bones[static_cast<size_t>(bi)];
            if (d.relative) {
                b.arotation += (t.arotation + d.offsetRotation) * mixRotate;
                b.ax += (t.ax + d.offsetX) * mixX;
                b.ay += (t.ay + d.offsetY) * mixY;
                // The mix works on the distance from 1, so a mix of 0 multiplies by 1. A target
                // scale of 1.5 with no offset and a mix of 0.5 gives 0.5 * 0.5 + 1 = 1.25.
                b.ascaleX *= ((t.ascaleX - 1 + d.offsetScaleX) * mixScaleX) + 1;
                b.ascaleY *= ((t.ascaleY - 1 + d.offsetScaleY) * mixScaleY) + 1;
                b.ashearY += (t.ashearY + d.offsetShearY) * mixShearY;
            } else {
                // The gap is wrapped before it is mixed, because gaps of 350 and -10 degrees name
                // the same direction but at half mix would turn the bone by 175 or by -5.
                b.arotation += wrapDegrees(t.arotation - b.arotation + d.offsetRotation) * mixRotate;
                b.ax += (t.ax - b.ax + d.offsetX) * mixX;
                b.ay += (t.ay - b.ay + d.offsetY) * mixY;
                if (b.ascaleX != 0) b.ascaleX += (t.ascaleX - b.ascaleX + d.offsetScaleX) * mixScaleX;
                if (b.ascaleY != 0) b.ascaleY += (t.ascaleY - b.ascaleY + d.offsetScaleY) * mixScaleY;
                b.ashearY += wrapDegrees(t.ashearY - b.ashearY + d.offsetShearY) * mixShearY;
            }
            b.updateAppliedWorldTransform(sk.x, sk.y, sk.scaleX, sk.scaleY);
        }
        return;
    }
    // World space. A reflected target turns the other way.
    const bool reflect = t.a * t.d - t.b * t.c < 0;
    // An offset of 90 degrees becomes about 1.571 radians, or -1.571 for a mirrored target.
    const float offRot = d.offsetRotation * kDegRad * (reflect ? -1.0f : 1.0f);
    const float offShear = d.offsetShearY * kDegRad * (reflect ? -1.0f : 1.0f);
    const float targetRot = std::atan2(t.c, t.a);
    // The x axis is the matrix column (a, c) and the y axis is (b, d), so their lengths are the
    // scales: a = 3, c = 4 gives 5.
    const float tsx = std::sqrt(t.a * t.a + t.c * t.c), tsy = std::sqrt(t.b * t.b + t.d * t.d);
    for (int bi : d.bones) {
        Bone& b = bones[static_cast<size_t>(bi)];
        if (mixRotate != 0) {
            // Relative turns by the target's whole angle, absolute by the gap. A bone at 30
            // degrees and a target at 90 with a mix of 0.5 turn by 30, to 60.
            float r = d.relative ? targetRot + offRot : targetRot - std::atan2(b.c, b.a) + offRot;
            r = wrapRad(r) * mixRotate;
            const float cs = std::cos(r), sn = std::sin(r);
            // The old entries are copied first, as each new one needs two of them.
            const float a = b.a, bb = b.b, c = b.c, dd = b.d;
            b.a = cs * a - sn * c;
            b.b = cs * bb - sn * dd;
            b.c = sn * a + cs * c;
            b.d = sn * bb + cs * dd;
        }
        if (mixX != 0 || mixY != 0) {
            float wx, wy;
            t.localToWorld(d.offsetX, d.offsetY, wx, wy);
            if (d.relative) {
                b.worldX += (wx - t.worldX) * mixX;
                b.worldY += (wy - t.worldY) * mixY;
            } else {
                b.worldX += (wx - b.worldX) * mixX;
                b.worldY += (wy - b.worldY) * mixY;
            }
        }
        if (mixScaleX != 0) {
            // Absolute scaling is a factor on the present length: s = 2, tsx = 4 and a mix of 0.5
            // give 3 / 2 = 1.5, so the length becomes 3. A zero length keeps factor 1, which
            // avoids dividing by zero.
            const float s = std::sqrt(b.a * b.a + b.c * b.c);
            float f = d.relative ? (tsx - 1 + d.offsetScaleX) * mixScaleX + 1
                      : s != 0   ? (s + (tsx - s + d.offsetScaleX) * mixScaleX) / s
                                 : 1;
            b.a *= f;
            b.c *= f;
        }
        if (mixScaleY != 0) {
            const float s = std::sqrt(b.b * b.b + b.d * b.d);
            float f = d.relative ? (tsy - 1 + d.offsetScaleY) * mixScaleY + 1
                      : s != 0   ? (s + (tsy - s + d.offsetScaleY) * mixScaleY) / s
                                 : 1;
            b.b *= f;
            b.d *= f;
        }
        if (mixShearY != 0) {
            // The angle between the y and x axes follows the target's.
            const float by = std::atan2(b.d, b.b), bx = std::atan2(b.c, b.a);
            const float ty = std::atan2(t.d, t.b);
            // Relative takes how far the target's axes are from a right angle: x at 0 and y at 100
            // degrees give 10. Absolute takes the difference between the two bones' angles.
            float r = d.relative ? wrapRad(ty - targetRot - kPi / 2) : wrapRad(ty - targetRot - (by - bx));
            r = by + (r + offShear) * mixShearY;
            // Only the y axis turns. Its length is taken before b.b is overwritten, so shear
            // leaves the scale alone.
            const float s = std::sqrt(b.b * b.b + b.d * b.d);
            b.b = std::cos(r) * s;
            b.d = std::sin(r) * s;
        }
    }
}

}  // namespace engine::skel
