/*
 * Turns a bounding box's stored vertices into world positions, through the slot's bone alone or as
 * a blend of several bones, using the bones' world matrices as they stand at the call.
 */
#include "engine/skeleton/BoundingBoxAttachment.h"

#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

void BoundingBoxAttachment::computeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const {
    if (bones.empty()) {
        const Bone& bone = *slot.bone;
        for (int i = 0; i < vertexCount; ++i)
            bone.localToWorld(vertices[i * 2], vertices[i * 2 + 1], out[i * 2], out[i * 2 + 1]);
        return;
    }
    // Weighted: every vertex is the weighted sum of its position in each influencing bone.
    const auto& all = skeleton.getBones();
    // b walks the bone list (a count, then that many indices) and v the x, y, weight triples: a
    // list starting 2, 0, 3 leaves b at 3 and v at 6.
    size_t b = 0, v = 0;
    for (int i = 0; i < vertexCount; ++i) {
        float wx = 0, wy = 0;
        int n = bones[b++];
        for (int k = 0; k < n; ++k) {
            const Bone& bone = all[static_cast<size_t>(bones[b++])];
            float px, py;
            bone.localToWorld(vertices[v], vertices[v + 1], px, py);
            wx += px * vertices[v + 2];
            wy += py * vertices[v + 2];
            v += 3;
        }
        out[i * 2] = wx;
        out[i * 2 + 1] = wy;
    }
}

}  // namespace engine::skel
