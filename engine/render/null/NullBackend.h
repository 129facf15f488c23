// The backend of --no-render runs, tests and benchmarks: draws nothing, keeps the counts of the
// last frame (draw calls are the Renderer's batches, so they equal what GLES2 would issue).
#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    bool isGL() const override { return false; }
    bool wantsGeometry() const override { return false; }
    void beginFrame(const FrameInfo&) override;
    void drawBatch(const RenderState& state, const V2F_C4B_T2F* verts, size_t vertexCount, const uint16_t* indices,
                   size_t indexCount) override;
    void setStencilMode(const StencilMode& mode) override;
    void endFrame() override;

    size_t getFrames() const { return frames_; }
    size_t getDrawCalls() const { return lastDrawCalls_; }
    size_t getIndices() const { return lastIndices_; }
    size_t getStencilChanges() const { return lastStencilChanges_; }

private:
    size_t frames_ = 0;
    size_t drawCalls_ = 0, indices_ = 0, stencilChanges_ = 0;
    size_t lastDrawCalls_ = 0, lastIndices_ = 0, lastStencilChanges_ = 0;
};

}  // namespace engine
