#include "engine/platform/BrowserLoop.h"

#ifdef __EMSCRIPTEN__
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/platform/EngineRuntime.h"
#include "engine/platform/GamepadInput.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLSurface.h"

namespace engine {

namespace {

// Everything one animation frame needs; lives from run() until the game ends.
struct BrowserState {
    Application* app = nullptr;
    RunOptions options;
    std::unique_ptr<GLSurface> surface;
    std::unique_ptr<GamepadInput> pads;
    GLView* view = nullptr;
    bool mouseDown = false;
    bool hidden = false;                  // the page is not shown: no frames, the game in the background
    bool contextLost = false;             // the browser took the WebGL context away; frames wait for it
    std::map<SDL_FingerID, int> fingers;  // browser touch -> our touch id (1, 2, ...)
    double last = 0;
    int64_t frames = 0;
};

BrowserState* gState = nullptr;

void touchAt(BrowserState& s, GLView::TouchPhase phase, int id, float wx, float wy) {
    // Canvas (CSS) coordinates to drawable pixels.
    int ww = 1, wh = 1;
    s.surface->getWindowSize(ww, wh);
    float px = wx * s.surface->getDrawableWidth() / std::max(ww, 1);
    float py = wy * s.surface->getDrawableHeight() / std::max(wh, 1);
    s.view->queueTouchInFrame(phase, id, px, py);
}

void fingerTouch(BrowserState& s, GLView::TouchPhase phase, const SDL_TouchFingerEvent& f) {
    int id;
    if (phase == GLView::TouchPhase::BEGAN) {
        id = 1;
        for (bool taken = true; taken;) {
            taken = false;
            for (auto& [finger, used] : s.fingers)
                if (used == id) taken = true, ++id;
        }
        s.fingers[f.fingerId] = id;
    } else {
        auto it = s.fingers.find(f.fingerId);
        if (it == s.fingers.end()) return;
        id = it->second;
        if (phase != GLView::TouchPhase::MOVED) s.fingers.erase(it);
    }
    int ww = 1, wh = 1;
    s.surface->getWindowSize(ww, wh);
    touchAt(s, phase, id, f.x * ww, f.y * wh);
}

void setHidden(BrowserState& s, bool hidden) {
    if (hidden == s.hidden) return;
    s.hidden = hidden;
    if (hidden) {
        s.mouseDown = false;
        s.fingers.clear();
        s.view->queueCancelAllTouches();
        // A hidden page has lost the player as surely as an unfocused window: the level pauses.
        s.app->applicationDidLoseFocus();
        s.app->applicationDidEnterBackground();
    } else {
        s.app->applicationWillEnterForeground();
        s.last = emscripten_get_now();  // time spent hidden is not game time
    }
}

void handleEvent(BrowserState& s, const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            s.view->resizeFrame(static_cast<float>(s.surface->getDrawableWidth()),
                                static_cast<float>(s.surface->getDrawableHeight()));
        else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) setHidden(s, true);
        else if (e.window.event == SDL_WINDOWEVENT_SHOWN) setHidden(s, false);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            s.mouseDown = false;
            s.view->queueCancelAllTouches();
            s.app->applicationDidLoseFocus();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) s.app->applicationDidGainFocus();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        s.mouseDown = true;
        touchAt(s, GLView::TouchPhase::BEGAN, 0, float(e.button.x), float(e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !s.mouseDown) break;
        touchAt(s, GLView::TouchPhase::MOVED, 0, float(e.motion.x), float(e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !s.mouseDown) break;
        s.mouseDown = false;
        touchAt(s, GLView::TouchPhase::ENDED, 0, float(e.button.x), float(e.button.y));
        break;
    case SDL_FINGERDOWN: fingerTouch(s, GLView::TouchPhase::BEGAN, e.tfinger); break;
    case SDL_FINGERMOTION: fingerTouch(s, GLView::TouchPhase::MOVED, e.tfinger); break;
    case SDL_FINGERUP: fingerTouch(s, GLView::TouchPhase::ENDED, e.tfinger); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;
        KeyCode code = DesktopLoop::keyCodeForSdlKey(e.key.keysym.sym);
        if (code != KeyCode::KEY_NONE) s.view->queueKey(code, e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: s.pads->handle(e); break;
    default: break;
    }
}

// The game has ended (a scripted level finished, or the host asked to exit): the engine goes down
// and the page hears the status.
void finish(BrowserState& s, int status) {
    emscripten_cancel_main_loop();
    s.view->setFullscreenHandler(nullptr);
    s.pads.reset();
    EngineRuntime::shutdown();
    s.surface.reset();
    std::fflush(nullptr);  // a trace or recording the page reads next is complete
    EM_ASM(
        {
            if (Module.ironleapEnded) Module.ironleapEnded($0);
        },
        status);
    gState = nullptr;
    delete &s;
}

void frame(void* arg) {
    BrowserState& s = *static_cast<BrowserState*>(arg);
    Director* director = Director::getInstance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(s, e);
    if (s.hidden || s.contextLost) return;
    double now = emscripten_get_now();
    float dt = static_cast<float>((now - s.last) / 1000.0);
    s.last = now;
    dt = std::clamp(dt, 0.0f, DesktopLoop::kMaxStep);
    const RunOptions& o = s.options;
    if (o.fixedStep() || o.steadyStep) dt = static_cast<float>(director->getAnimationInterval());
    director->step(dt);
    if (o.fixedStep()) SimpleAudioEngine::advanceGameClock(dt);
    bool last = director->isEnded() || (o.frames >= 0 && ++s.frames >= o.frames);
    if (!last) return;
    int status = 0;
    if (!o.screenshot.empty() && !PlatformLoop::writeScreenshot(o.screenshot)) status = 1;
    s.app->applicationWillTerminate();
    finish(s, status);
}

EM_BOOL onContextLost(int, const void*, void*) {
    if (!gState) return EM_FALSE;
    log("browser: the WebGL context was lost; waiting for the browser to restore it");
    gState->contextLost = true;
    GLContext::contextDestroyed();
    return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL onContextRestored(int, const void*, void*) {
    if (!gState) return EM_FALSE;
    // The same context object comes back empty: every texture, buffer and program is made again
    // from its source, as after a context recreated on a phone.
    GLContext::contextCreated();
    Renderer::notifyRendererRecreated();
    gState->contextLost = false;
    gState->last = emscripten_get_now();
    log("browser: the WebGL context is back");
    return EM_TRUE;
}

}  // namespace

bool BrowserLoop::underNode() {
    return EM_ASM_INT({
               return typeof process == "object" && typeof process.versions == "object" &&
                              typeof process.versions.node == "string"
                          ? 1
                          : 0;
           }) != 0;
}

int BrowserLoop::run(Application& app, const RunOptions& o) {
    auto* s = new BrowserState();
    s->app = &app;
    s->options = o;
    GLSurface::Options so;
    so.width = o.windowWidth;
    so.height = o.windowHeight;
    // Without a size on the command line the canvas follows the page (SDL sizes it to the window).
    so.resizable = !o.windowGiven;
    s->surface = GLSurface::create(so);
    if (!s->surface) {
        logError("browser", "no WebGL: this browser cannot draw the game");
        EM_ASM({
            if (Module.ironleapFailed) Module.ironleapFailed("webgl");
        });
        delete s;
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) logError("browser", "no gamepad support: %s", SDL_GetError());
    Director* director = Director::getInstance();
    PlatformLoop::attachView(s->surface->getDrawableWidth(), s->surface->getDrawableHeight());
    PlatformLoop::useGLBackend(s->surface.get());
    s->view = director->getOpenGLView();
    s->pads = std::make_unique<GamepadInput>(s->view);
    if (o.fixedStep()) {
        director->setAnimationInterval(1.0 / 60);
        director->getTextureCache()->setDeterministic(true);
    }
    gState = s;
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onContextRestored);
    if (!app.applicationDidFinishLaunching()) {
        logError("browser", "the game did not start");
        finish(*s, 1);
        return 1;
    }
    // The game's fullscreen switch asks the page (a browser grants it only during a tap or a key).
    s->view->setFullscreenHandler([](bool on) {
        EM_ASM(
            {
                if (Module.ironleapFullscreen) Module.ironleapFullscreen($0);
            },
            on ? 1 : 0);
    });
    EM_ASM({
        if (Module.ironleapStarted) Module.ironleapStarted();
    });
    s->last = emscripten_get_now();
    // Simulates an endless loop: main's frame (and the Application in it) stays alive.
    emscripten_set_main_loop_arg(frame, s, 0, 1);
    return 0;
}

}  // namespace engine

#else

namespace engine {
bool BrowserLoop::underNode() { return false; }
int BrowserLoop::run(Application&, const RunOptions&) { return 1; }
}  // namespace engine

#endif
