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
inline uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void SkeletonDrawList::build(const Skeleton& skeleton, const Color4F& tint) {
    vertices_.clear();
    runs_.clear();
    const Color4F& sc = skeleton.color;
    const float r0 = sc.r * tint.r, g0 = sc.g * tint.g, b0 = sc.b * tint.b, a0 = sc.a * tint.a;
    float world[8];
    for (const Slot* slot : skeleton.getDrawOrder()) {
        const Attachment* att = slot->attachment;
        if (!att || att->getType() != Attachment::Type::Region) continue;
        const auto* region = static_cast<const RegionAttachment*>(att);
        const Color4F& c = region->color;
        float a = a0 * slot->color.a * c.a;
        if (a <= 0) continue;
        const Color4B color(toByte(r0 * slot->color.r * c.r * a), toByte(g0 * slot->color.g * c.g * a),
                            toByte(b0 * slot->color.b * c.b * a), toByte(a));
        region->computeWorldVertices(*slot->bone, world, 0, 2);

        const SlotBlend blend = slot->data->blend;
        if (runs_.empty() || runs_.back().page != region->page || runs_.back().blend != blend)
            runs_.push_back(Run{region->page, blend, vertices_.size() / 4, 0});
        ++runs_.back().quadCount;

        // Renderer order: bottom-left, bottom-right, top-left, top-right.
        static constexpr int kOrder[4] = {RegionAttachment::BL, RegionAttachment::BR, RegionAttachment::UL,
                                          RegionAttachment::UR};
        for (int k : kOrder) {
            V2F_C4B_T2F v;
            v.vertices = Vec2(world[k * 2], world[k * 2 + 1]);
            v.colors = color;
            v.u = region->uvs[k * 2];
            v.v = region->uvs[k * 2 + 1];
            vertices_.push_back(v);
        }
    }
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
