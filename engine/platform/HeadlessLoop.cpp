#include "engine/platform/HeadlessLoop.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/EngineRuntime.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/resource/TextureCache.h"

namespace engine {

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

    int status = 0;
    if (!app.applicationDidFinishLaunching()) {
        logError("headless", "the game did not start");
        status = 1;
    } else {
        for (int64_t frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
            director->step(kStep);
            if (director->isEnded()) break;
        }
        if (!o.screenshot.empty() && !PlatformLoop::writeScreenshot(o.screenshot)) status = 1;
    }
    EngineRuntime::shutdown();  // before the surface: the backend still needs its context
    return status;
}

}  // namespace engine
