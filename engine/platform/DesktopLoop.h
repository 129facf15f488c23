// DesktopLoop: the game in a resizable window. The mouse is touch 0 and touch-screen fingers are
// touches 1, 2, ...; keys and gamepad buttons become key events (F11 toggles fullscreen). Frames
// advance by the real time that passed, clamped so a stall does not become one giant step.
#pragma once
#include "engine/event/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunOptions.h"

namespace engine {

class DesktopLoop {
public:
    // The longest step a frame may take; longer stalls (window drags, breakpoints) are cut to it.
    static constexpr float kMaxStep = 0.1f;
    static int run(Application& app, const RunOptions& options);

    // SDL key symbol / game controller button to our key code (KEY_NONE when unmapped).
    static KeyCode keyCodeForSdlKey(int sdlKeycode);
    static KeyCode keyCodeForControllerButton(int sdlButton);
};

}  // namespace engine
