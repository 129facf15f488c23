// HeadlessLoop: no visible window and no sound device; every frame is exactly 1/60 s, so a run is
// a pure function of its seed and input. Draws through a real GLES2 context on SDL's offscreen
// driver (Mesa's software EGL), or through the null backend with --no-render.
#pragma once
#include "engine/platform/Application.h"
#include "engine/platform/RunOptions.h"

namespace engine {

class HeadlessLoop {
public:
    static constexpr float kStep = 1.0f / 60;
    static int run(Application& app, const RunOptions& options);
};

}  // namespace engine
