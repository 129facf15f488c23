/*
 * Works out where the four corners of an atlas image lie relative to its bone, and which texture
 * coordinates they take, so that a frame costs only one matrix step per corner. update() derives
 * both arrays from the placement fields and the current region; updateSequence() runs it once per
 * image and stores each result in the sequence. computeWorldVertices() just reads those stored
 * corners, so the matching update must run again after the placement, the region or the sequence
 * changes.
 */
#include "engine/skeleton/RegionAttachment.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Bone.h"

namespace engine::skel {

void RegionAttachment::update() {
    // Corners of the image inside its original (untrimmed) rectangle of width x height, centred.
    float left = -width / 2, right = width / 2, bottom = -height / 2, top = height / 2;
    // Moves each edge inwards by the part trimmed off that side. With width 100, originalWidth
    // 100, offsetX 10 and a stored width of 60, left goes from -50 to -40 and right from 50 to 20.
    // A region without an original size keeps the full rectangle.
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        float ow = region->originalWidth, oh = region->originalHeight;
        float pw = static_cast<float>(region->width), ph = static_cast<float>(region->height);
        left += region->offsetX / ow * width;
        right -= (ow - region->offsetX - pw) / ow * width;
        bottom += region->offsetY / oh * height;
        top -= (oh - region->offsetY - ph) / oh * height;
    }
    // Scaling comes before the rotation so that it stretches the image along its own axes; x and y
    // are added last and stay unscaled.
    left *= scaleX;
    right *= scaleX;
    bottom *= scaleY;
    top *= scaleY;
    float r = rotation * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    auto put = [&](int corner, float px, float py) {
        offset[corner * 2] = px * cs - py * sn + x;
        offset[corner * 2 + 1] = px * sn + py * cs + y;
    };
    put(BL, left, bottom);
    put(UL, left, top);
    put(UR, right, top);
    put(BR, right, bottom);

    float u = 0, v = 0, u2 = 1, v2 = 1;
    bool rotated = false;
    if (region) {
        u = region->u;
        v = region->v;
        u2 = region->u2;
        v2 = region->v2;
        rotated = region->degrees == 90;
    }
    if (rotated) {
        // Stored turned a quarter counter-clockwise: every corner moves one place along.
        uvs[BL * 2] = u2;
        uvs[BL * 2 + 1] = v2;
        uvs[UL * 2] = u;
        uvs[UL * 2 + 1] = v2;
        uvs[UR * 2] = u;
        uvs[UR * 2 + 1] = v;
        uvs[BR * 2] = u2;
        uvs[BR * 2 + 1] = v;
    } else {
        uvs[BL * 2] = u;
        uvs[BL * 2 + 1] = v2;
        uvs[UL * 2] = u;
        uvs[UL * 2 + 1] = v;
        uvs[UR * 2] = u2;
        uvs[UR * 2 + 1] = v;
        uvs[BR * 2] = u2;
        uvs[BR * 2 + 1] = v2;
    }
}

void RegionAttachment::updateSequence() {
    if (!sequence) return;
    Sequence& s = *sequence;
    const size_t n = s.regions.size();
    s.offsets.resize(n * 8);
    s.uvs.resize(n * 8);
    s.pages.resize(n);
    for (size_t i = 0; i < n; ++i) {
        region = s.regions[i];
        page = region ? region->page : 0;
        update();
        std::copy(offset, offset + 8, &s.offsets[i * 8]);
        std::copy(uvs, uvs + 8, &s.uvs[i * 8]);
        s.pages[i] = page;
    }
    // The loop leaves the last frame in the fields, so the setup frame is put back and worked out
    // again.
    region = n ? s.regions[static_cast<size_t>(s.frameFor(-1))] : nullptr;
    page = region ? region->page : 0;
    update();
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out, int off, int stride,
                                            int sequenceIndex) const {
    const float a = bone.a, b = bone.b, c = bone.c, d = bone.d, wx = bone.worldX, wy = bone.worldY;
    const float* offset = offsetsFor(sequenceIndex);
    for (int i = 0; i < 4; ++i) {
        float ox = offset[i * 2], oy = offset[i * 2 + 1];
        out[off] = ox * a + oy * b + wx;
        out[off + 1] = ox * c + oy * d + wy;
        off += stride;
    }
}

}  // namespace engine::skel
