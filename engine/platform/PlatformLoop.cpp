#include "engine/platform/PlatformLoop.h"

#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/memory/LevelArena.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/platform/EngineRuntime.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles2/GLES2Backend.h"

namespace engine {

int PlatformLoop::run(Application& app, const RunOptions& options) {
    EngineRuntime::prepare(options);
#ifdef __EMSCRIPTEN__
    // In a page the browser runs the frames; under Node.js (a scripted run) the headless loop does.
    if (!BrowserLoop::underNode()) return BrowserLoop::run(app, options);
    if (options.fixedStep()) return HeadlessLoop::run(app, options);
    logError("node", "under Node.js the game runs only with --headless or --no-render");
    return 1;
#endif
    int status = options.fixedStep() ? HeadlessLoop::run(app, options) : DesktopLoop::run(app, options);
    EngineRuntime::checkLeaksNow();
    return status;
}

void PlatformLoop::attachView(int frameWidth, int frameHeight) {
    GLView* view = GLView::create("ironleap");
    view->setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    // Until the game says otherwise, one design point per pixel.
    view->setDesignResolutionSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight),
                                  ResolutionPolicy::SHOW_ALL);
    Director::getInstance()->setOpenGLView(view);
}

void PlatformLoop::useGLBackend(GLSurface* surface) {
    // The backend and the driver's memory behind it stay out of the level arena: a restored level
    // snapshot must not roll back what the GL driver holds.
    std::unique_ptr<GLES2Backend> backend;
    {
        const LevelArenaScope outside(false);
        backend = std::make_unique<GLES2Backend>(surface);
    }
    Director::getInstance()->getRenderer()->setBackend(std::move(backend));
}

bool PlatformLoop::writeScreenshot(const std::string& path) {
    std::error_code ec;
    std::string full = std::filesystem::absolute(path, ec).string();
    if (ec) full = path;
    bool saved = false;
    Director* d = Director::getInstance();
    // The capture is requested before the draw that serves it. The callback writes to a local by
    // reference, and if it has not run by the time drawScene() returns, saved is still false and
    // counts as a failure.
    d->getRenderer()->captureScreen([&](bool ok, const std::string&) { saved = ok; }, full);
    d->drawScene();
    if (saved) log("screenshot %s", full.c_str());
    else logError("screenshot", "could not write \"%s\"", full.c_str());
    return saved;
}

}  // namespace engine
