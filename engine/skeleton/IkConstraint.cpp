#include "engine/skeleton/IkConstraint.h"

#include <cmath>

#include "engine/skeleton/AngleWrap.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

namespace {

constexpr float kRadDeg = 180.0f / 3.14159265358979323846f;

float wrap(float deg) { return wrapDegrees(deg); }

// The parent's matrix as the bone sees it (the skeleton's scale alone for the root).
void parentMatrix(const Skeleton& sk, const Bone& bone, float& pa, float& pb, float& pc, float& pd, float& px,
                  float& py) {
    if (bone.parent) {
        pa = bone.parent->a;
        pb = bone.parent->b;
        pc = bone.parent->c;
        pd = bone.parent->d;
        px = bone.parent->worldX;
        py = bone.parent->worldY;
    } else {
        pa = sk.scaleX;
        pb = 0;
        pc = 0;
        pd = sk.scaleY;
        px = sk.x;
        py = sk.y;
    }
}

// A world point in the parent's space of `bone`.
void toParentSpace(const Skeleton& sk, const Bone& bone, float wx, float wy, float& lx, float& ly) {
    float pa, pb, pc, pd, px, py;
    parentMatrix(sk, bone, pa, pb, pc, pd, px, py);
    const float det = pa * pd - pb * pc, inv = det != 0 ? 1 / det : 0;
    const float dx = wx - px, dy = wy - py;
    lx = (dx * pd - dy * pb) * inv;
    ly = (dy * pa - dx * pc) * inv;
}

void updateWorld(Skeleton& sk, Bone& b) { b.updateAppliedWorldTransform(sk.x, sk.y, sk.scaleX, sk.scaleY); }

// One bone: point its x axis at (tx, ty) (world), then stretch or compress towards it.
void aim(Skeleton& sk, Bone& bone, float tx, float ty, float alpha, bool compress, bool stretch, bool uniform) {
    float lx, ly;
    toParentSpace(sk, bone, tx, ty, lx, ly);
    const float dx = lx - bone.ax, dy = ly - bone.ay;
    if (dx == 0 && dy == 0) return;
    float r = std::atan2(dy, dx) * kRadDeg - bone.ashearX;
    if (bone.ascaleX < 0) r += 180;
    bone.arotation += wrap(r - bone.arotation) * alpha;
    if ((compress || stretch) && bone.data->length > 0) {
        // Compare in world units: the bone's length along its x axis against the distance.
        updateWorld(sk, bone);
        const float len = bone.data->length * std::sqrt(bone.a * bone.a + bone.c * bone.c);
        const float dist = std::hypot(tx - bone.worldX, ty - bone.worldY);
        if (len > 1e-4f && ((compress && dist < len) || (stretch && dist > len))) {
            const float s = (dist / len - 1) * alpha + 1;
            bone.ascaleX *= s;
            if (uniform) bone.ascaleY *= s;
        }
    }
    updateWorld(sk, bone);
}

}  // namespace

void IkConstraint::apply(Skeleton& sk) const {
    const IkConstraintData& d = *data_;
    if (mix == 0 || d.target < 0 || d.bones.empty()) return;
    auto& bones = sk.getBones();
    const Bone& target = bones[static_cast<size_t>(d.target)];
    const float tx = target.worldX, ty = target.worldY;
    if (d.bones.size() == 1) {
        aim(sk, bones[static_cast<size_t>(d.bones[0])], tx, ty, mix, compress, stretch, d.uniform);
        return;
    }
    Bone& parent = bones[static_cast<size_t>(d.bones[0])];
    Bone& child = bones[static_cast<size_t>(d.bones[1])];
    // As the format has it: a parent scaled unevenly, or a chain allowed to stretch, takes the
    // child onto the parent's x axis (its local y is 0); a parent scaled unevenly never stretches,
    // and neither does a soft chain (softness eases it to full reach instead).
    const bool uneven = std::fabs(parent.ascaleX - parent.ascaleY) > 1e-4f;
    if (uneven || stretch) {
        child.ay = 0;
        child.updateAppliedWorldTransform(sk.x, sk.y, sk.scaleX, sk.scaleY);
    }
    const bool stretches = stretch && !uneven && softness <= 0;
    // Work in the space of the parent's parent, where the parent's rotation turns everything
    // below it rigidly: the joint sits at M0 * (child.ax, child.ay) from the parent's origin, M0
    // being the parent's local matrix without its rotation.
    const float shx = parent.ashearX * (1 / kRadDeg), shy = (parent.ashearY + 90) * (1 / kRadDeg);
    const float jx = std::cos(shx) * parent.ascaleX * child.ax + std::cos(shy) * parent.ascaleY * child.ay;
    const float jy = std::sin(shx) * parent.ascaleX * child.ax + std::sin(shy) * parent.ascaleY * child.ay;
    const float l1 = std::hypot(jx, jy), jointAngle = std::atan2(jy, jx);
    // The child's length as seen from there.
    float cex, cey, cox, coy;
    toParentSpace(sk, parent, child.worldX + child.a * child.data->length, child.worldY + child.c * child.data->length,
                  cex, cey);
    toParentSpace(sk, parent, child.worldX, child.worldY, cox, coy);
    const float l2 = std::hypot(cex - cox, cey - coy);
    float lx, ly;
    toParentSpace(sk, parent, tx, ty, lx, ly);
    float dx = lx - parent.ax, dy = ly - parent.ay;
    float dist = std::hypot(dx, dy);
    if (dist < 1e-5f || l1 < 1e-5f) {
        aim(sk, child, tx, ty, mix, false, false, false);
        return;
    }
    const float reach = l1 + l2;
    float want = dist;
    if (softness > 0 && dist > reach - softness) {
        // Ease into full reach over the last 2 * softness: slope 1 where the easing starts,
        // flat where the chain is straight, so the joint never snaps.
        const float u = std::min(1.0f, (dist - (reach - softness)) / (2 * softness));
        want = reach - softness + softness * (1 - (1 - u) * (1 - u));
    }
    if (stretches && dist > reach && reach > 1e-5f) {
        const float s = (dist / reach - 1) * mix + 1;
        parent.ascaleX *= s;
        if (d.uniform) parent.ascaleY *= s;
        want = dist;
    }
    float cosJoint = l2 > 1e-5f ? (want * want - l1 * l1 - l2 * l2) / (2 * l1 * l2) : 1;
    cosJoint = std::fmax(-1.0f, std::fmin(1.0f, cosJoint));
    const float bend = std::acos(cosJoint) * static_cast<float>(bendDirection >= 0 ? 1 : -1);
    const float toTarget = std::atan2(dy, dx);
    const float first = toTarget - std::atan2(l2 * std::sin(bend), l1 + l2 * std::cos(bend));
    const float r = (first - jointAngle) * kRadDeg;
    parent.arotation += wrap(r - parent.arotation) * mix;
    updateWorld(sk, parent);
    // Where the chain's end should be, back in the world, and the child aimed at it.
    const float sx = (stretches && dist > reach) ? dist / reach : 1;
    const float ex = parent.ax + (l1 * std::cos(first) + l2 * std::cos(first + bend)) * sx;
    const float ey = parent.ay + (l1 * std::sin(first) + l2 * std::sin(first + bend)) * sx;
    float pa, pb, pc, pd, px, py;
    parentMatrix(sk, parent, pa, pb, pc, pd, px, py);
    float wx = pa * ex + pb * ey + px, wy = pc * ex + pd * ey + py;
    // With a partial mix the parent went only part of the way: aim the child where the full
    // solution puts the end, mixed the same way.
    child.updateAppliedWorldTransform(sk.x, sk.y, sk.scaleX, sk.scaleY);
    aim(sk, child, wx, wy, mix, false, false, false);
}

}  // namespace engine::skel
