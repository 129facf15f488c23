#include "engine/platform/HeadlessLoop.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <memory>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/EngineRuntime.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLSurface.h"

namespace engine {

namespace {

volatile std::sig_atomic_t gInterrupt = 0;

void onInterrupt(int signal) { gInterrupt = signal; }

// SIGTERM and SIGINT end the run between frames, as the last frame would: the screenshot and the
// result line are still written. (SDL's own handlers only queue a quit event, which a headless
// run never polls; they are kept off, see EngineRuntime::prepare.)
struct InterruptHandlers {
    struct sigaction oldTerm {
    }, oldInt{};
    InterruptHandlers() {
        gInterrupt = 0;
        struct sigaction sa {};
        sa.sa_handler = onInterrupt;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGTERM, &sa, &oldTerm);
        sigaction(SIGINT, &sa, &oldInt);
    }
    ~InterruptHandlers() {
        sigaction(SIGTERM, &oldTerm, nullptr);
        sigaction(SIGINT, &oldInt, nullptr);
    }
};

}  // namespace

int HeadlessLoop::run(Application& app, const RunOptions& o) {
    std::unique_ptr<GLSurface> surface;
    if (!o.noRender) {
        GLSurface::Options so;
        so.width = o.windowWidth;
        so.height = o.windowHeight;
        so.offscreen = true;
        so.resizable = false;
        so.vsync = false;
        surface = GLSurface::create(so);
        if (!surface) logError("headless", "no offscreen GL context; drawing nothing (as with --no-render)");
    }
    Director* director = Director::getInstance();
    PlatformLoop::attachView(o.windowWidth, o.windowHeight);
    if (surface) PlatformLoop::useGLBackend(surface.get());
    director->setAnimationInterval(kStep);
    // Async loads complete on the frame after they start, however fast the worker is.
    director->getTextureCache()->setDeterministic(true);
    // Nobody sees a --no-render run: no visit, no drawing, and textures are only their sizes.
    if (o.noRender) {
        director->setDrawing(false);
        director->getTextureCache()->setSizesOnly(true);
    }

    InterruptHandlers interrupts;
    int status = 0;
    if (!app.applicationDidFinishLaunching()) {
        logError("headless", "the game did not start");
        status = 1;
    } else {
        for (int64_t frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
            if (gInterrupt) break;
            director->step(kStep);
            SimpleAudioEngine::advanceGameClock(kStep);
            if (director->isEnded()) break;
        }
        if (!o.screenshot.empty() && !PlatformLoop::writeScreenshot(o.screenshot)) status = 1;
        app.applicationWillTerminate();
        if (gInterrupt) {
            log("headless: interrupted by signal %d", int(gInterrupt));
            status = 128 + gInterrupt;  // what a shell reports for a run its signal ended
        }
    }
    EngineRuntime::shutdown();  // before the surface: the backend still needs its context
    return status;
}

}  // namespace engine
