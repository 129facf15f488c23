// GLSurface: the SDL2 window with its OpenGL ES 2.0 context (RGBA8, depth 24, stencil 8).
// Visible (resizable) for the desktop loop, or offscreen for headless runs and render tests:
// SDL's "offscreen" video driver gives a real GLES2 context through Mesa's software EGL.
// Creating one reports the context to GLContext, so textures and programs start using GL.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class GLSurface {
public:
    struct Options {
        int width = 568, height = 320;
        bool offscreen = false;
        bool resizable = true;
        bool fullscreen = false;
        bool vsync = true;
        std::string title = "Ironleap";
    };

    // Null (and a log line saying why) when no window or context could be made.
    static std::unique_ptr<GLSurface> create(const Options& options);
    ~GLSurface();
    GLSurface(const GLSurface&) = delete;
    GLSurface& operator=(const GLSurface&) = delete;

    void makeCurrent();
    void swapBuffers();
    int getDrawableWidth() const;
    int getDrawableHeight() const;
    // Window size in screen coordinates (what mouse events use).
    void getWindowSize(int& w, int& h) const;
    bool isOffscreen() const { return offscreen_; }
    void setFullscreen(bool on);
    bool isFullscreen() const;
    SDL_Window* getWindow() const { return window_; }

    // RGBA pixels of the current back buffer, rows top to bottom (GL reads bottom-up; fixed here).
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) const;
    // The pixel at (x, y), y counted from the top row.
    uint32_t readPixel(int x, int y) const;

    // Drops the GL context and makes a fresh one (what a lost context on a phone amounts to).
    // Built-in programs are rebuilt; everything else hears "event_renderer_recreated".
    bool recreateContext();

private:
    GLSurface() = default;
    bool createContext();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool vsync_ = true;
};

}  // namespace engine
