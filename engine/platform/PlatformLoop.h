// PlatformLoop: runs an Application to the end with the loop the options ask for: the desktop loop
// (a window, real dt) or the headless one (fixed 1/60 s steps, offscreen GL or no rendering); in a
// browser build, the browser's loop (BrowserLoop).
// Both share the view and screenshot helpers below.
#pragma once
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/RunOptions.h"

namespace engine {

class GLSurface;

class PlatformLoop {
public:
    // The process exit status: 0 after a normal end, 1 when start-up or the screenshot failed.
    static int run(Application& app, const RunOptions& options);

    // A view of the drawable's size handed to the Director; the game sets the design size.
    static void attachView(int frameWidth, int frameHeight);
    // Gives the Director's renderer the GLES2 backend on `surface`.
    static void useGLBackend(GLSurface* surface);
    // Redraws the final state and writes it to `path` (relative to the working directory).
    static bool writeScreenshot(const std::string& path);
};

}  // namespace engine
