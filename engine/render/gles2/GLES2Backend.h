// The GLES2 backend: every batch is streamed into one dynamic vertex buffer and one index buffer
// and drawn with glDrawElements. Premultiplied alpha throughout; the design area is projected
// orthographically onto the viewport. GL state (program, texture, blend, stencil) is tracked so
// a frame of one sheet costs one program bind, one texture bind and one draw call.
#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

class GLSurface;
class Texture2D;

class GLES2Backend : public RenderBackend {
public:
    // The surface gives the drawable size (the viewport when none is set); it must outlive us.
    explicit GLES2Backend(GLSurface* surface);
    ~GLES2Backend() override;

    bool isGL() const override { return true; }
    bool wantsGeometry() const override { return true; }
    void beginFrame(const FrameInfo& frame) override;
    void drawBatch(const RenderState& state, const V2F_C4B_T2F* verts, size_t vertexCount, const uint16_t* indices,
                   size_t indexCount) override;
    // Through the two-colour program (or the state's own), the dark colours in a buffer of their own.
    void drawTwoColorBatch(const RenderState& state, const V2F_C4B_T2F* verts, const Color4B* darks, size_t vertexCount,
                           const uint16_t* indices, size_t indexCount) override;
    void setStencilMode(const StencilMode& mode) override;
    void endFrame() override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    // GL draw calls issued in the last frame (counted at the glDrawElements call).
    size_t getDrawCalls() const { return lastDrawCalls_; }

private:
    void ensureObjects();
    // Binds program, texture and blend for a batch; false when it cannot be drawn.
    bool prepare(const RenderState& state, bool twoColor);
    // Uploads the vertices and indices and points the attributes at them.
    void upload(const V2F_C4B_T2F* verts, size_t vertexCount, const uint16_t* indices, size_t indexCount);

    GLSurface* surface_;
    unsigned vbo_ = 0, ibo_ = 0, white_ = 0, darkVbo_ = 0;
    uint64_t generation_ = 0;
    float projection_[16] = {};
    StencilMode stencil_;
    // Tracked GL state, reset each frame.
    const void* boundProgram_ = nullptr;
    unsigned boundTexture_ = ~0u;
    BlendFunc blend_{0xFFFF, 0xFFFF};
    bool blendOn_ = false;
    size_t drawCalls_ = 0, lastDrawCalls_ = 0;
};

}  // namespace engine
