#include "engine/render/gles2/GLSurface.h"

#include <SDL2/SDL.h>

#include <cstring>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/memory/LevelArena.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"

namespace engine {

std::unique_ptr<GLSurface> GLSurface::create(const Options& o) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    std::unique_ptr<GLSurface> s(new GLSurface());
    s->offscreen_ = o.offscreen;
    s->vsync_ = o.vsync;

    // The video subsystem picks its driver once; an offscreen surface needs the offscreen one.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* drv = SDL_GetCurrentVideoDriver();
        if (o.offscreen && drv && std::strcmp(drv, "offscreen") != 0) {
            logError("surface", "video already running on \"%s\"; cannot open an offscreen surface", drv);
            return nullptr;
        }
    } else {
        if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logError("surface", "cannot start SDL video: %s", SDL_GetError());
            return nullptr;
        }
    }

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!o.offscreen) {
        flags |= SDL_WINDOW_SHOWN;
        if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
        flags |= SDL_WINDOW_HIDDEN;
    }
    s->window_ =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!s->window_) {
        logError("surface", "cannot create a %dx%d window: %s", o.width, o.height, SDL_GetError());
        return nullptr;
    }
    if (!s->createContext()) return nullptr;
    return s;
}

bool GLSurface::createContext() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    SDL_GLContext ctx = SDL_GL_CreateContext(window_);
    if (!ctx) {
        logError("surface", "cannot create a GLES 2.0 context: %s", SDL_GetError());
        return false;
    }
    context_ = ctx;
    SDL_GL_MakeCurrent(window_, ctx);
    if (!offscreen_) SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    if (stencil < 8) logError("surface", "only %d stencil bits: clipping nests less deep", int(stencil));
    GLContext::contextCreated();
    return true;
}

GLSurface::~GLSurface() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (context_) {
        GLContext::contextDestroyed();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up for the next surface (tests make many): quitting it unloads the
    // GL driver, which costs a reload each time and leaves the driver's own allocations orphaned.
    // SDL_Quit at exit takes it down.
}

void GLSurface::makeCurrent() {
    const LevelArenaScope gl(false);
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GLSurface::swapBuffers() {
    const LevelArenaScope gl(false);
    SDL_GL_SwapWindow(window_);
}

int GLSurface::getDrawableWidth() const {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GLSurface::getDrawableHeight() const {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GLSurface::getWindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

void GLSurface::setFullscreen(bool on) {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (offscreen_) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GLSurface::isFullscreen() const {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

std::vector<uint8_t> GLSurface::readPixels(int x, int y, int width, int height) const {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    std::vector<uint8_t> out;
    int dh = getDrawableHeight();
    if (width <= 0 || height <= 0 || !context_) return out;
    out.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL's rows start at the bottom: read the band under the requested top-down rectangle.
    glReadPixels(x, dh - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int r = 0; r < height / 2; ++r) {
        uint8_t* a = out.data() + size_t(r) * row;
        uint8_t* b = out.data() + size_t(height - 1 - r) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return out;
}

uint32_t GLSurface::readPixel(int x, int y) const {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    std::vector<uint8_t> p = readPixels(x, y, 1, 1);
    if (p.size() < 4) return 0;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool GLSurface::recreateContext() {
    const LevelArenaScope gl(false);  // the driver's own memory is no level's
    if (context_) {
        GLContext::contextDestroyed();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (!createContext()) return false;
    Renderer::notifyRendererRecreated();
    return true;
}

}  // namespace engine
