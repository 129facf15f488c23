/*
 * Turns an attachment's bone-space vertices into world positions, written as x, y pairs into the
 * caller's buffer. Plain vertices go through the slot's bone alone; weighted ones sum the results
 * of several bones. The slot's deform either replaces the plain positions or is added to the
 * weighted ones.
 */
#include "engine/skeleton/VertexAttachment.h"

#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

void VertexAttachment::computeWorldVertices(const Skeleton& skeleton, const Slot& slot, int start, int count,
                                            float* out, int offset, int stride) const {
    // count is in numbers, not vertices: 8 numbers with a stride of 5 are 4 pairs and end 20 past
    // offset.
    const int end = offset + (count >> 1) * stride;
    // A deform of another length is ignored and the setup vertices are used, so the loops below
    // never read past its end.
    const bool deformed = static_cast<int>(slot.deform.size()) == deformLength() && !slot.deform.empty();
    const float* deform = deformed ? slot.deform.data() : nullptr;
    if (bones.empty()) {
        // Plain: every vertex in the slot's bone (a deform holds the moved positions).
        const float* v = deform ? deform : vertices.data();
        const Bone& bone = *slot.bone;
        const float a = bone.a, b = bone.b, c = bone.c, d = bone.d, x = bone.worldX, y = bone.worldY;
        for (int i = start, w = offset; w < end; i += 2, w += stride) {
            const float vx = v[i], vy = v[i + 1];
            out[w] = vx * a + vy * b + x;
            out[w + 1] = vx * c + vy * d + y;
        }
        return;
    }
    // Weighted: skip to vertex number start / 2 in the influence lists.
    size_t bi = 0, vi = 0, fi = 0;
    // The lists have no index by vertex, so they are walked from the front. A vertex with 2 bones
    // takes 3 entries in bones, 6 in vertices and 4 in the deform.
    for (int k = 0; k < start; k += 2) {
        const int n = bones[bi];
        bi += static_cast<size_t>(n) + 1;
        vi += static_cast<size_t>(n) * 3;
        fi += static_cast<size_t>(n) * 2;
    }
    const Bone* all = skeleton.getBones().data();
    const int* bi_ = bones.data() + bi;
    const float* vv = vertices.data() + vi;
    if (!deform) {
        for (int w = offset; w < end; w += stride) {
            float wx = 0, wy = 0;
            for (int n = *bi_++; n > 0; --n, vv += 3) {
                const Bone& bone = all[*bi_++];
                const float vx = vv[0], vy = vv[1], weight = vv[2];
                // Weights are used as they stand, without dividing by their sum; the translation
                // is weighted too, so they need to add up to 1.
                wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
                wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
            }
            out[w] = wx;
            out[w + 1] = wy;
        }
        return;
    }
    const float* dv = deform + fi;
    for (int w = offset; w < end; w += stride) {
        float wx = 0, wy = 0;
        for (int n = *bi_++; n > 0; --n, vv += 3, dv += 2) {
            const Bone& bone = all[*bi_++];
            // The offset is added before the bone's matrix, so it turns and scales with that bone.
            const float vx = vv[0] + dv[0], vy = vv[1] + dv[1], weight = vv[2];
            wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
            wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
        }
        out[w] = wx;
        out[w + 1] = wy;
    }
}

}  // namespace engine::skel
