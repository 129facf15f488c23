// A bone of a skeleton instance: its local pose (animated) and its world matrix (derived).
// World space here is the skeleton's space, y up, which is the skeleton node's own space.
#pragma once
#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Bone {
public:
    const BoneData* data = nullptr;
    Bone* parent = nullptr;
    // Local pose: degrees counter-clockwise, like the export.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    Inherit inherit = Inherit::Normal;
    // World matrix: wx = a*lx + b*ly + worldX, wy = c*lx + d*ly + worldY.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    // The local pose the world matrix was made from: the animated one, unless a constraint
    // changed it this frame (constraints never write back into the animated pose).
    float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;

    void setToSetupPose();
    // Requires the parent to be up to date; the root uses the skeleton's position and scale.
    void updateWorldTransform(float skeletonX, float skeletonY, float skeletonScaleX, float skeletonScaleY);
    // The same from the applied pose (a*); constraints use it.
    void updateAppliedWorldTransform(float skeletonX, float skeletonY, float skeletonScaleX, float skeletonScaleY);
    void copyPoseToApplied() {
        ax = x;
        ay = y;
        arotation = rotation;
        ascaleX = scaleX;
        ascaleY = scaleY;
        ashearX = shearX;
        ashearY = shearY;
    }
    // Angle of the bone's x axis in skeleton space, degrees counter-clockwise.
    float getWorldRotationX() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    void worldToLocal(float wx, float wy, float& lx, float& ly) const {
        const float det = a * d - b * c, inv = det != 0 ? 1 / det : 0;
        const float px = wx - worldX, py = wy - worldY;
        lx = (px * d - py * b) * inv;
        ly = (py * a - px * c) * inv;
    }
    void localToWorld(float lx, float ly, float& wx, float& wy) const {
        wx = a * lx + b * ly + worldX;
        wy = c * lx + d * ly + worldY;
    }

private:
    void worldFrom(float x, float y, float rotation, float scaleX, float scaleY, float shearX, float shearY,
                   float skelX, float skelY, float sx, float sy);
};

}  // namespace engine::skel
