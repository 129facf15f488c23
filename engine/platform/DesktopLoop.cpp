/*
 * Runs the game in an SDL window from opening it to tearing the engine down. Start-up settles the
 * window's size first, then attaches the view and GL backend, and launches the game last. Each
 * pass of the main loop empties SDL's event queue into the view's touch and key queues, steps the
 * Director once, swaps buffers and sleeps off what is left of the frame interval. DesktopInput
 * carries the pointer state between events and converts positions to drawable pixels. The surface
 * is a local of the run, so it outlives the engine shutdown that still needs its GL context.
 */
#include "engine/platform/DesktopLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/EngineRuntime.h"
#include "engine/platform/GamepadInput.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/WindowFit.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLSurface.h"

namespace engine {

// Letters, digits and F1 to F12 map by offset, so those KeyCode runs must stay contiguous and in
// SDL's order: SDLK_c is SDLK_a + 2 and becomes KEY_A + 2. Left and right modifiers share one
// code, so the game cannot tell them apart.
KeyCode DesktopLoop::keyCodeForSdlKey(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE: return KeyCode::KEY_ESCAPE;
    case SDLK_AC_BACK: return KeyCode::KEY_BACK;
    case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
    case SDLK_TAB: return KeyCode::KEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::KEY_ENTER;
    case SDLK_SPACE: return KeyCode::KEY_SPACE;
    case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP: return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyCode::KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KeyCode::KEY_CTRL;
    case SDLK_LALT:
    case SDLK_RALT: return KeyCode::KEY_ALT;
    case SDLK_PAUSE: return KeyCode::KEY_PAUSE;
    case SDLK_MENU: return KeyCode::KEY_MENU;
    default: return KeyCode::KEY_NONE;
    }
}

// Buttons without a case here, such as the guide button and the stick clicks, give KEY_NONE.
KeyCode DesktopLoop::keyCodeForControllerButton(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::KEY_GAMEPAD_A;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::KEY_GAMEPAD_B;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::KEY_GAMEPAD_X;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::KEY_GAMEPAD_Y;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::KEY_GAMEPAD_SELECT;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::KEY_GAMEPAD_START;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::KEY_GAMEPAD_L1;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::KEY_GAMEPAD_R1;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::KEY_DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::KEY_DPAD_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::KEY_DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::KEY_DPAD_DOWN;
    default: return KeyCode::KEY_NONE;
    }
}

namespace {

// Everything the loop tracks between events.
struct DesktopInput {
    // Both pointers are borrowed: the surface belongs to run(), and the view is the one the
    // Director holds, so neither may be used after the engine shuts down.
    GLSurface* surface;
    GLView* view;
    // True between a left press and its release. It keeps hover motion from becoming touch moves,
    // and a release from ending a touch that losing the focus has already cancelled.
    bool mouseDown = false;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> our touch id (1, 2, ...)

    // Window coordinates to drawable pixels (they differ on high-density screens).
    void toPixels(float wx, float wy, float& px, float& py) const {
        // The starting 1 and the max() below keep a window of zero size from dividing by zero.
        // With a window 800 wide and a drawable 1600 wide, x = 100 becomes pixel 200.
        int ww = 1, wh = 1;
        surface->getWindowSize(ww, wh);
        px = wx * surface->getDrawableWidth() / std::max(ww, 1);
        py = wy * surface->getDrawableHeight() / std::max(wh, 1);
    }
    void touch(GLView::TouchPhase phase, int id, float wx, float wy) {
        float px, py;
        toPixels(wx, wy, px, py);
        view->queueTouchInFrame(phase, id, px, py);
    }
    void fingerTouch(GLView::TouchPhase phase, const SDL_TouchFingerEvent& f) {
        int id;
        if (phase == GLView::TouchPhase::BEGAN) {
            id = 1;
            // Finds the lowest free id. The map is ordered by SDL finger, not by id, so a raised
            // id may equal one already passed and the scan repeats until a whole pass finds no
            // clash. With ids 2 and 1 in map order, the first pass raises 1 to 2, the second
            // raises 2 to 3, and the third accepts 3.
            for (bool taken = true; taken;) {
                taken = false;
                for (auto& [finger, used] : fingers)
                    if (used == id) {
                        taken = true;
                        ++id;
                    }
            }
            fingers[f.fingerId] = id;
        } else {
            auto it = fingers.find(f.fingerId);
            // Moves and releases of a finger with no recorded press are dropped.
            if (it == fingers.end()) return;
            id = it->second;
            // Lifting the finger frees its id for the next press; the id was copied first because
            // erase invalidates the iterator.
            if (phase != GLView::TouchPhase::MOVED) fingers.erase(it);
        }
        // Finger positions are fractions of the window.
        int ww = 1, wh = 1;
        // Scaled to window coordinates here because touch() expects those and does the step to
        // pixels itself: 0.5 across a window 800 wide is 400, which a drawable 1600 wide turns
        // into 800.
        surface->getWindowSize(ww, wh);
        touch(phase, id, f.x * ww, f.y * wh);
    }
};

}  // namespace

int DesktopLoop::run(Application& app, const RunOptions& o) {
    GLSurface::Options so;
    so.width = o.windowWidth;
    so.height = o.windowHeight;
    so.fullscreen = o.fullscreen;
    so.resizable = true;
    std::unique_ptr<GLSurface> surface = GLSurface::create(so);
    if (!surface) {
        logError("window", "cannot open the game window (no display? try --headless)");
        return 1;
    }
    // Not fatal: the game goes on with keyboard, mouse and touch.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) logError("window", "no gamepad support: %s", SDL_GetError());

    // A window the player sized and placed before comes back, unless the command line chose one
    // or the run is a steady-stepped recording (whose design size must not depend on it).
    const bool remember = !o.windowGiven && !o.steadyStep;
    Application::WindowPlace wanted;
    const bool known = remember && app.preferredWindow(wanted);
    if (known) {
        // Size and position are applied while the window is still windowed, before the switch to
        // fullscreen.
        SDL_Window* w = surface->getWindow();
        if (wanted.width > 0 && wanted.height > 0) SDL_SetWindowSize(w, wanted.width, wanted.height);
        if (wanted.placed) SDL_SetWindowPosition(w, wanted.x, wanted.y);
        if (wanted.fullscreen) surface->setFullscreen(true);
    }
    // A first start (nothing given, nothing remembered) sizes the window to the display, centred.
    if (remember && !(wanted.width > 0 && wanted.height > 0) && !wanted.fullscreen && o.designWidth > 0 &&
        o.designHeight > 0) {
        SDL_Window* w = surface->getWindow();
        SDL_Rect usable{0, 0, 0, 0};
        // Usable bounds leave out areas such as a taskbar or dock. If the query fails, the window
        // keeps the size it was created with.
        if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(w), &usable) == 0) {
            const WindowFit fit = WindowFit::forDisplay(usable.w, usable.h, o.designWidth, o.designHeight);
            SDL_SetWindowSize(w, fit.width, fit.height);
            if (!wanted.placed) SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    Director* director = Director::getInstance();
    // Comes after the resizing above so that the view starts with the final drawable size, and
    // before getOpenGLView() below, since attachView() is what gives the Director its view.
    PlatformLoop::attachView(surface->getDrawableWidth(), surface->getDrawableHeight());
    PlatformLoop::useGLBackend(surface.get());
    DesktopInput in{surface.get(), director->getOpenGLView()};
    // Pads plugged in now or later; closed (and let go of) before the subsystem goes.
    auto padsOwner = std::make_unique<GamepadInput>(in.view);
    GamepadInput& pads = *padsOwner;

    int status = 0;
    // A failed launch skips the loop and applicationWillTerminate(), but still goes through the
    // teardown below and returns 1.
    if (!app.applicationDidFinishLaunching()) {
        logError("window", "the game did not start");
        status = 1;
    }
    // The game's own fullscreen switch (its settings) does what F11 does.
    in.view->setFullscreenHandler([&surface](bool on) { surface->setFullscreen(on); });
    const bool launched = status == 0;
    bool running = launched, background = false;
    int64_t frames = 0;
    // A steady-stepped window on the offscreen driver is seen by nobody (a recording made by a
    // script or a test): it runs as fast as it can instead of at the frame rate.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unpaced = o.steadyStep && driver && std::strcmp(driver, "offscreen") == 0;
    // Like a headless run it then finishes every started image load before the next frame, so
    // that a loading scene takes as many frames as it takes headless.
    if (unpaced) director->getTextureCache()->setDeterministic(true);
    // Read after the launch, so time spent loading there does not count towards the first step.
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            // The rest of the queue is still drained; the check after the event loop then leaves
            // without another step or a screenshot.
            case SDL_QUIT: running = false; break;
            case SDL_WINDOWEVENT:
                // The drawable size is read back from the surface because the event carries window
                // coordinates, which can differ from pixels.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    in.view->resizeFrame(static_cast<float>(surface->getDrawableWidth()),
                                         static_cast<float>(surface->getDrawableHeight()));
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !background) {
                    background = true;
                    in.view->queueCancelAllTouches();
                    app.applicationDidEnterBackground();
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && background) {
                    background = false;
                    app.applicationWillEnterForeground();
                    last = SDL_GetPerformanceCounter();  // time spent minimised is not game time
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    in.mouseDown = false;
                    in.view->queueCancelAllTouches();
                    app.applicationDidLoseFocus();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    app.applicationDidGainFocus();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also synthesises mouse events from touches. Without this test, a finger
                // would act as touch 0 as well as under its own id.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                in.mouseDown = true;
                in.touch(GLView::TouchPhase::BEGAN, 0, float(e.button.x), float(e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !in.mouseDown) break;
                in.touch(GLView::TouchPhase::MOVED, 0, float(e.motion.x), float(e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !in.mouseDown) break;
                in.mouseDown = false;
                in.touch(GLView::TouchPhase::ENDED, 0, float(e.button.x), float(e.button.y));
                break;
            case SDL_FINGERDOWN: in.fingerTouch(GLView::TouchPhase::BEGAN, e.tfinger); break;
            case SDL_FINGERMOTION: in.fingerTouch(GLView::TouchPhase::MOVED, e.tfinger); break;
            case SDL_FINGERUP: in.fingerTouch(GLView::TouchPhase::ENDED, e.tfinger); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so holding a key queues a single press.
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                // Both press and release are kept from the game; only the press toggles.
                if (e.key.keysym.sym == SDLK_F11) {
                    if (down) surface->setFullscreen(!surface->isFullscreen());
                    break;
                }
                KeyCode code = keyCodeForSdlKey(e.key.keysym.sym);
                if (code != KeyCode::KEY_NONE) in.view->queueKey(code, down);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION: pads.handle(e); break;
            default: break;
            }
        }
        if (!running) break;
        // While minimised the game is neither stepped nor drawn, and events are polled about 20
        // times a second.
        if (background) {
            SDL_Delay(50);
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / freq);
        last = now;
        // A stall of 250 ms advances the game by 0.1 s. A steady-stepped run replaces the measured
        // time with the fixed interval on the next line.
        dt = std::clamp(dt, 0.0f, kMaxStep);
        if (o.steadyStep) dt = static_cast<float>(director->getAnimationInterval());
        director->step(dt);
        // A negative o.frames means no limit, and 3 ends the run after the third step.
        bool lastFrame = director->isEnded() || (o.frames >= 0 && ++frames >= o.frames);
        if (lastFrame) {
            // Taken before the swap, while the GL context and scene are intact; writeScreenshot()
            // draws the scene again to capture it. A failed write makes the exit status 1.
            if (!o.screenshot.empty() && !PlatformLoop::writeScreenshot(o.screenshot)) status = 1;
            running = false;
        }
        surface->swapBuffers();
        // Without vsync, keep to the frame interval instead of spinning.
        if (unpaced) continue;
        // The time spent includes the swap, so with vsync the blocking there uses up the interval
        // and little or no sleep follows.
        double spent = (SDL_GetPerformanceCounter() - now) / freq;
        double wait = director->getAnimationInterval() - spent;
        // Sleeps 1 ms short because SDL_Delay may overrun. At 1/60 s with 5 ms spent, the wait is
        // 11.67 ms and the delay 10. The 2 ms threshold also keeps the unsigned subtraction from
        // going below zero.
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000) - 1);
    }
    if (launched) app.applicationWillTerminate();
    in.view->setFullscreenHandler(nullptr);  // the store and the view go with the runtime
    if (remember) {
        Application::WindowPlace left;
        left.fullscreen = surface->isFullscreen();
        // When closed in fullscreen, size and place stay at their defaults, so the screen's
        // dimensions are not handed over as a window size.
        if (!left.fullscreen) {
            SDL_GetWindowPosition(surface->getWindow(), &left.x, &left.y);
            surface->getWindowSize(left.width, left.height);
            left.placed = true;
        }
        // Must precede EngineRuntime::shutdown(), which destroys UserDefault and the other
        // singletons the game might use to store this.
        app.windowClosed(left);
    }
    // The pads hold a pointer to the view, so they go before the shutdown as well as before the
    // controller subsystem.
    padsOwner.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    EngineRuntime::shutdown();
    return status;
}

}  // namespace engine
