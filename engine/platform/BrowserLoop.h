// BrowserLoop: the game in a web page (an emscripten build). The browser owns the loop: every
// animation frame it calls us once for one game frame, so nothing here blocks or waits. The canvas
// is the window; mouse, touch, keys and gamepads arrive through SDL's browser backend. A hidden
// page or lost focus pauses the game as a minimised or unfocused window does, and a lost WebGL
// context comes back through the engine's re-upload path when the browser restores it.
//
// With fixed steps (--headless or --no-render on the page's command line) every frame is exactly
// 1/60 s and image loads finish in the frame after they start, as in a headless run, so a script
// replays frame for frame and ends with the same result line.
#pragma once
#include "engine/platform/Application.h"
#include "engine/platform/RunOptions.h"

namespace engine {

class BrowserLoop {
public:
    // Starts the loop and returns to the browser (main's stack frame is kept alive); returns only
    // when the page cannot run the game (no WebGL), with status 1.
    static int run(Application& app, const RunOptions& options);
    // True when the program runs under Node.js rather than in a page (no canvas, no frames).
    static bool underNode();
};

}  // namespace engine
