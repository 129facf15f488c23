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
    // The window lost or got back the keyboard focus (the player switched away, or back).
    virtual void applicationDidLoseFocus() {}
    virtual void applicationDidGainFocus() {}
};

}  // namespace engine
