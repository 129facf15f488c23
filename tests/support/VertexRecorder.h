// A render backend that keeps the vertices of every draw call, for tests of what a node draws
// without a GL context.
#pragma once
#include <vector>

#include "engine/render/RenderBackend.h"

namespace testsupport {

struct VertexRecorder : engine::RenderBackend {
    using Calls = std::vector<std::vector<engine::V2F_C4B_T2F>>;
    Calls* calls;
    explicit VertexRecorder(Calls* c) : calls(c) {}
    bool isGL() const override { return false; }
    bool wantsGeometry() const override { return true; }
    void beginFrame(const engine::FrameInfo&) override {}
    void drawBatch(const engine::RenderState&, const engine::V2F_C4B_T2F* v, size_t n, const uint16_t*,
                   size_t) override {
        calls->emplace_back(v, v + n);
    }
    void setStencilMode(const engine::StencilMode&) override {}
    void endFrame() override {}
};

}  // namespace testsupport
