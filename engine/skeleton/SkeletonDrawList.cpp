#include "engine/skeleton/SkeletonDrawList.h"

#include <algorithm>

#include "engine/skeleton/RegionAttachment.h"

namespace engine::skel {

BlendFunc SkeletonDrawList::blendFunc(SlotBlend blend) {
    // Colours are premultiplied, so "normal" is ONE / ONE_MINUS_SRC_ALPHA and additive is ONE / ONE.
    switch (blend) {
        case SlotBlend::Additive: return BlendFunc{1, 1};
        case SlotBlend::Multiply: return BlendFunc{0x0306, 0x0303};  // DST_COLOR, ONE_MINUS_SRC_ALPHA
        case SlotBlend::Screen: return BlendFunc{1, 0x0301};         // ONE, ONE_MINUS_SRC_COLOR
        default: return BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

namespace {
// NaN (from absurd keyed values) reads as 0 rather than reaching a float-to-int conversion.
inline uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
}  // namespace

void SkeletonDrawList::build(const Skeleton& skeleton, const Color4F& tint) {
    runs_.clear();
    // Room for every slot; trimmed back at the end (resize keeps the capacity).
    const auto& order = skeleton.getDrawOrder();
    vertices_.resize(order.size() * 4);
    V2F_C4B_T2F* out = vertices_.data();
    size_t quads = 0;
    const Color4F& sc = skeleton.color;
    const float r0 = sc.r * tint.r, g0 = sc.g * tint.g, b0 = sc.b * tint.b, a0 = sc.a * tint.a;
    for (const Slot* slot : order) {
        const Attachment* att = slot->attachment;
        if (!att || att->getType() != Attachment::Type::Region) continue;
        const auto* region = static_cast<const RegionAttachment*>(att);
        const Color4F& c = region->color;
        const Color4F& s = slot->color;
        float a = a0 * s.a * c.a;
        if (a <= 0) continue;
        const Color4B color(toByte(r0 * s.r * c.r * a), toByte(g0 * s.g * c.g * a), toByte(b0 * s.b * c.b * a), toByte(a));

        const SlotBlend blend = slot->data->blend;
        if (runs_.empty() || runs_.back().page != region->page || runs_.back().blend != blend)
            runs_.push_back(Run{region->page, blend, quads, 0});
        ++runs_.back().quadCount;

        // Renderer order: bottom-left, bottom-right, top-left, top-right.
        const Bone& bone = *slot->bone;
        const float ba = bone.a, bb = bone.b, bc = bone.c, bd = bone.d, wx = bone.worldX, wy = bone.worldY;
        static constexpr int kOrder[4] = {RegionAttachment::BL, RegionAttachment::BR, RegionAttachment::UL,
                                          RegionAttachment::UR};
        for (int k : kOrder) {
            const float ox = region->offset[k * 2], oy = region->offset[k * 2 + 1];
            out->vertices = Vec2(ox * ba + oy * bb + wx, ox * bc + oy * bd + wy);
            out->colors = color;
            out->u = region->uvs[k * 2];
            out->v = region->uvs[k * 2 + 1];
            ++out;
        }
        ++quads;
    }
    vertices_.resize(quads * 4);
}

Rect SkeletonDrawList::getBounds() const {
    if (vertices_.empty()) return Rect::ZERO;
    float minX = vertices_[0].vertices.x, maxX = minX, minY = vertices_[0].vertices.y, maxY = minY;
    for (const auto& v : vertices_) {
        minX = std::min(minX, v.vertices.x);
        maxX = std::max(maxX, v.vertices.x);
        minY = std::min(minY, v.vertices.y);
        maxY = std::max(maxY, v.vertices.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine::skel
