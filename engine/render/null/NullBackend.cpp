/*
 * Counts batches, indices and stencil changes during a frame, then copies the totals at endFrame
 * so the getters report the last finished frame.
 */
#include "engine/render/null/NullBackend.h"

namespace engine {

void NullBackend::beginFrame(const FrameInfo&) { drawCalls_ = indices_ = stencilChanges_ = 0; }

void NullBackend::drawBatch(const RenderState&, const V2F_C4B_T2F*, size_t, const uint16_t*, size_t indexCount) {
    ++drawCalls_;
    indices_ += indexCount;
}

void NullBackend::setStencilMode(const StencilMode&) { ++stencilChanges_; }

void NullBackend::endFrame() {
    ++frames_;
    lastDrawCalls_ = drawCalls_;
    lastIndices_ = indices_;
    lastStencilChanges_ = stencilChanges_;
}

}  // namespace engine
