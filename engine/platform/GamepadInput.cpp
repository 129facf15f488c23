/*
 * Turns SDL controller events into key events on the view. Pads are kept by joystick instance id,
 * and button and stick input both pass through set(), which records the codes each pad holds. That
 * record filters repeats and tells the removal case what to let go.
 */
#include "engine/platform/GamepadInput.h"

#include <SDL2/SDL.h>

#include "engine/core/GLView.h"
#include "engine/platform/DesktopLoop.h"

namespace engine {

GamepadInput::~GamepadInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

void GamepadInput::set(Pad& pad, KeyCode code, bool down) {
    if (code == KeyCode::KEY_NONE) return;
    // A press already held or a release of a key not held stops here, so the view gets one event
    // per change.
    if (down ? !pad.held.insert(code).second : pad.held.erase(code) == 0) return;
    if (view_) view_->queueKey(code, down);
}

bool GamepadInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For this event which is a device index; the other controller events carry the instance
        // id used as the map key.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id)) SDL_GameControllerClose(c);  // already open (a pad present at start is announced too)
            else pads_[id].controller = c;
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it == pads_.end()) return true;
        // A copy, because set() erases from the pad's own set while the loop runs.
        const std::set<KeyCode> held = it->second.held;
        for (KeyCode k : held) set(it->second, k, false);
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(e.cbutton.which);
        if (it != pads_.end())
            set(it->second, DesktopLoop::keyCodeForControllerButton(e.cbutton.button),
                e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        if (it == pads_.end()) return true;
        Pad& pad = it->second;
        auto stick = [&](int index, KeyCode code, bool on) {
            if (pad.stick[index] == on) return;
            pad.stick[index] = on;
            set(pad, code, on);
        };
        // Pressing needs more travel than staying pressed: from rest 12000 does nothing, 17000
        // presses right, falling back to 12000 keeps it, 9000 releases it.
        const int v = e.caxis.value;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            stick(0, KeyCode::KEY_DPAD_LEFT, pad.stick[0] ? v < -kRelease : v < -kPress);
            stick(1, KeyCode::KEY_DPAD_RIGHT, pad.stick[1] ? v > kRelease : v > kPress);
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {  // SDL's y axis points down
            stick(2, KeyCode::KEY_DPAD_UP, pad.stick[2] ? v < -kRelease : v < -kPress);
            stick(3, KeyCode::KEY_DPAD_DOWN, pad.stick[3] ? v > kRelease : v > kPress);
        }
        return true;
    }
    default: return false;
    }
}

}  // namespace engine
