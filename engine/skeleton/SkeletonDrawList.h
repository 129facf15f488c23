// Turns a posed skeleton into textured geometry in skeleton space, in draw order: regions as quads,
// meshes as indexed triangles, and everything a clipping attachment covers cut to its polygon
// (then triangles too). The result is cut into runs that share an atlas page, a blend mode and a
// kind (one renderer command each; the renderer batches neighbouring runs of one texture into one
// draw call). The buffers are kept between frames, so building a frame allocates nothing once they
// have grown.
//
// A skeleton with dark colours (two-colour tint) also gets a second colour per vertex, beside the
// vertices: the slot's dark colour, premultiplied by the vertex's alpha like the light one, its
// alpha 255 to say the texture's colours are premultiplied too (every texture here is). Slots
// without one get black, which draws as one colour, so the whole skeleton still batches as one.
#pragma once
#include <algorithm>
#include <cstdint>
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
        bool triangles = false;  // false: quads (4 vertices each, no indices)
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;  // triangles: indices from the run's first vertex
    };

    // `tint` multiplies every colour (the node's colour and opacity). Colours come out
    // premultiplied by alpha.
    void build(const Skeleton& skeleton, const Color4F& tint);
    const std::vector<V2F_C4B_T2F>& getVertices() const { return vertices_; }
    // Whether the last build has dark colours; then getDarks() has one per vertex (else none).
    bool isTwoColor() const { return twoColor_; }
    const std::vector<Color4B>& getDarks() const { return darks_; }
    const std::vector<uint16_t>& getIndices() const { return indices_; }
    const std::vector<Run>& getRuns() const { return runs_; }
    // Region quads built (clipped regions are triangles and not counted).
    size_t getQuadCount() const { return quads_; }
    size_t getTriangleCount() const { return indices_.size() / 3; }
    // Bounds of everything built (zero when there was nothing).
    Rect getBounds() const;

    static BlendFunc blendFunc(SlotBlend blend);

private:
    void buildRegions(const Skeleton& skeleton, const Color4F& tint);
    Run& runFor(int page, SlotBlend blend, bool triangles, size_t vertices);
    // Room for n more vertices at the write position (the vector only grows inside a frame).
    V2F_C4B_T2F* take(size_t n) {
        if (used_ + n > vertices_.size()) vertices_.resize(used_ + n + 64);
        V2F_C4B_T2F* p = &vertices_[used_];
        if (twoColor_) {
            if (darks_.size() < vertices_.size()) darks_.resize(vertices_.size());
            std::fill(darks_.data() + used_, darks_.data() + used_ + n, dark_);
        }
        used_ += n;
        return p;
    }
    // Appends triangles (x, y, u, v per vertex in `verts`), clipped when a clip is open.
    void addTriangles(int page, SlotBlend blend, const Color4B& color, const float* verts, size_t vertexCount,
                      const uint16_t* tris, size_t indexCount);
    void beginClip(const Skeleton& skeleton, const Slot& slot);
    void clipTriangle(const float* a, const float* b, const float* c, int page, SlotBlend blend, const Color4B& color);

    std::vector<V2F_C4B_T2F> vertices_;
    std::vector<Color4B> darks_;
    bool twoColor_ = false;
    Color4B dark_{0, 0, 0, 255};  // of the slot being built
    std::vector<uint16_t> indices_;
    std::vector<Run> runs_;
    size_t quads_ = 0, used_ = 0;
    // Work areas.
    std::vector<float> world_, packed_;
    std::vector<uint16_t> quadTris_;
    // The open clip: convex pieces (x, y pairs; counter-clockwise), where each starts.
    int clipEnd_ = -2;  // slot index where the clip ends; -2: no clip open, -1: to the end
    std::vector<float> clipPoly_, clipPieces_;
    std::vector<size_t> clipPieceStart_;
    std::vector<float> polyA_, polyB_;
};

}  // namespace engine::skel
