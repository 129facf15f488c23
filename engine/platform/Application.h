// Application: what a platform loop runs. The loop builds the window (or the offscreen surface),
// the view and the render backend, then calls applicationDidFinishLaunching, which sets the design
// resolution and runs the first scene; background/foreground follow window minimise/restore.
#pragma once

namespace engine {

class Application {
public:
    virtual ~Application() = default;
    // False ends the program (with status 1) before the first frame.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The run's last frame has been drawn (and its screenshot written); the scene is still up.
    virtual void applicationWillTerminate() {}
    // The window lost or got back the keyboard focus (the player switched away, or back).
    virtual void applicationDidLoseFocus() {}
    virtual void applicationDidGainFocus() {}

    // Where and how big the desktop window is (screen coordinates); `placed` false: no position.
    struct WindowPlace {
        int x = 0, y = 0, width = 0, height = 0;
        bool placed = false, fullscreen = false;
    };
    // Right after launching: the window the game would rather have (the one the player left);
    // false keeps the window as opened. Not asked when the command line chose the window.
    virtual bool preferredWindow(WindowPlace&) { return false; }
    // When the loop ends, the window as the player leaves it (its windowed size and place are
    // left out, width 0, while it is fullscreen).
    virtual void windowClosed(const WindowPlace&) {}
};

}  // namespace engine
