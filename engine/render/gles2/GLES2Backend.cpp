#include "engine/render/gles2/GLES2Backend.h"

#include <cstddef>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/memory/LevelArena.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gles2/GLSurface.h"

namespace engine {

GLES2Backend::GLES2Backend(GLSurface* surface) : surface_(surface) {}

GLES2Backend::~GLES2Backend() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (GLContext::isAvailable() && generation_ == GLContext::getGeneration()) {
        GLuint b[3] = {vbo_, ibo_, darkVbo_};
        glDeleteBuffers(3, b);
        GLuint t = white_;
        glDeleteTextures(1, &t);
    }
}

void GLES2Backend::ensureObjects() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (generation_ == GLContext::getGeneration() && vbo_ != 0) return;
    GLuint b[3];
    glGenBuffers(3, b);
    vbo_ = b[0];
    ibo_ = b[1];
    darkVbo_ = b[2];
    // Untextured commands sample one white texel, so they batch like everything else.
    GLuint t;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    white_ = t;
    generation_ = GLContext::getGeneration();
}

void GLES2Backend::beginFrame(const FrameInfo& frame) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    drawCalls_ = 0;
    if (!GLContext::isAvailable()) return;
    ensureObjects();

    int dw = surface_ ? surface_->getDrawableWidth() : 0;
    int dh = surface_ ? surface_->getDrawableHeight() : 0;
    Rect vp = frame.viewportPixels;
    Size design = frame.designSize;
    if (vp.size.width <= 0 || vp.size.height <= 0) vp = Rect(0, 0, float(dw), float(dh));
    if (design.width <= 0 || design.height <= 0) design = vp.size;

    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glViewport(int(vp.origin.x), int(vp.origin.y), int(vp.size.width), int(vp.size.height));

    // Column-major orthographic projection of (0..w, 0..h) onto clip space.
    for (float& f : projection_) f = 0;
    projection_[0] = 2.0f / design.width;
    projection_[5] = 2.0f / design.height;
    projection_[10] = -1;
    projection_[12] = -1;
    projection_[13] = -1;
    projection_[15] = 1;

    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(GLProgram::ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::ATTRIB_COLOR);
    glEnableVertexAttribArray(GLProgram::ATTRIB_TEX_COORD);
    glActiveTexture(GL_TEXTURE0);

    boundProgram_ = nullptr;
    boundTexture_ = ~0u;
    blend_ = BlendFunc{0xFFFF, 0xFFFF};
    blendOn_ = false;
    glDisable(GL_BLEND);
    stencil_ = StencilMode{};
}

bool GLES2Backend::prepare(const RenderState& state, bool twoColor) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    // Program: the command's own state, or the built-in; shapes written into the stencil with an
    // alpha threshold go through the discarding variant (only their alpha counts there, so
    // two-colour shapes take it too).
    const void* programKey;
    bool alphaTest = stencil_.enabled && !stencil_.colorWrite && stencil_.alphaThreshold < 1;
    if (state.program) {
        programKey = state.program;
        if (boundProgram_ != programKey) {
            if (!state.program->apply(projection_)) return false;
            boundProgram_ = programKey;
        }
    } else {
        GLProgramCache* cache = GLProgramCache::getInstance();
        GLProgram* p = cache->getGLProgram(alphaTest  ? GLProgram::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST
                                           : twoColor ? GLProgram::SHADER_POSITION_TEXTURE_TWO_COLOR
                                                      : GLProgram::SHADER_POSITION_TEXTURE_COLOR);
        programKey = p;
        if (boundProgram_ != programKey) {
            if (!p->use(projection_)) return false;
            boundProgram_ = programKey;
        }
        if (alphaTest) glUniform1f(p->getUniformLocation(GLProgram::UNIFORM_NAME_ALPHA_VALUE), stencil_.alphaThreshold);
    }

    unsigned tex = state.texture ? state.texture->getName() : white_;
    if (tex == 0) tex = white_;
    if (tex != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, tex);
        boundTexture_ = tex;
    }

    bool wantBlend = state.blend != BlendFunc::DISABLE;
    if (wantBlend != blendOn_) {
        if (wantBlend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        blendOn_ = wantBlend;
    }
    if (wantBlend && state.blend != blend_) {
        glBlendFunc(state.blend.src, state.blend.dst);
        blend_ = state.blend;
    }
    return true;
}

void GLES2Backend::upload(const V2F_C4B_T2F* verts, size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    // Orphan and refill: the driver gives fresh storage instead of stalling on the last frame.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * sizeof(V2F_C4B_T2F)), verts, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(uint16_t)), indices, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    glVertexAttribPointer(GLProgram::ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, vertices)));
    glVertexAttribPointer(GLProgram::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, u)));
}

void GLES2Backend::drawBatch(const RenderState& state, const V2F_C4B_T2F* verts, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (!GLContext::isAvailable() || !verts || !indices) return;
    if (!prepare(state, false)) return;
    upload(verts, vertexCount, indices, indexCount);
    glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
}

void GLES2Backend::drawTwoColorBatch(const RenderState& state, const V2F_C4B_T2F* verts, const Color4B* darks,
                                     size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (!GLContext::isAvailable() || !verts || !indices || !darks) return;
    if (!prepare(state, true)) return;
    upload(verts, vertexCount, indices, indexCount);
    // The second colour streams from its own buffer and its attribute is on only for this draw,
    // so one-colour programs never see it.
    glBindBuffer(GL_ARRAY_BUFFER, darkVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * sizeof(Color4B)), darks, GL_STREAM_DRAW);
    glEnableVertexAttribArray(GLProgram::ATTRIB_COLOR2);
    glVertexAttribPointer(GLProgram::ATTRIB_COLOR2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Color4B), nullptr);
    glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, nullptr);
    glDisableVertexAttribArray(GLProgram::ATTRIB_COLOR2);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    ++drawCalls_;
}

void GLES2Backend::setStencilMode(const StencilMode& m) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (!GLContext::isAvailable()) return;
    bool wasAlphaTest = stencil_.enabled && !stencil_.colorWrite && stencil_.alphaThreshold < 1;
    stencil_ = m;
    bool alphaTest = m.enabled && !m.colorWrite && m.alphaThreshold < 1;
    if (alphaTest != wasAlphaTest) boundProgram_ = nullptr;  // the default program changes
    if (m.clearBits) {
        glStencilMask(m.clearBits);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    if (!m.enabled) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, m.ref, m.mask);
    glStencilMask(m.writeMask);
    glStencilOp(GL_KEEP, GL_KEEP, m.writeMask ? GL_REPLACE : GL_KEEP);
    GLboolean c = m.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
}

void GLES2Backend::endFrame() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (GLContext::isAvailable()) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Every batch orphans the vertex buffer. A window's swap hands the frame to the driver and
        // lets it free the orphans; an offscreen surface is never swapped, and without a flush
        // Mesa's software driver keeps every orphaned buffer of the run (gigabytes within minutes).
        glFlush();
    }
    lastDrawCalls_ = drawCalls_;
}

bool GLES2Backend::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (!surface_ || !GLContext::isAvailable()) return false;
    width = surface_->getDrawableWidth();
    height = surface_->getDrawableHeight();
    rgba = surface_->readPixels(0, 0, width, height);
    return !rgba.empty();
}

}  // namespace engine
