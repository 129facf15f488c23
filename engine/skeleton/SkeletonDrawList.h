// Turns a posed skeleton into textured quads in skeleton space, in draw order, cut into runs that
// share an atlas page and a blend mode (one renderer command each). The buffers are kept between
// frames, so building a frame allocates nothing once they have grown.
#pragma once
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

class SkeletonDrawList {
public:
    struct Run {
        int page = 0;
        SlotBlend blend = SlotBlend::Normal;
        size_t firstQuad = 0, quadCount = 0;
    };

    // `tint` multiplies every colour (the node's colour and opacity). Colours come out
    // premultiplied by alpha.
    void build(const Skeleton& skeleton, const Color4F& tint);
    const std::vector<V2F_C4B_T2F>& getVertices() const { return vertices_; }
    const std::vector<Run>& getRuns() const { return runs_; }
    size_t getQuadCount() const { return vertices_.size() / 4; }
    // Bounds of every quad built (zero when there were none).
    Rect getBounds() const;

    static BlendFunc blendFunc(SlotBlend blend);

private:
    std::vector<V2F_C4B_T2F> vertices_;
    std::vector<Run> runs_;
};

}  // namespace engine::skel
