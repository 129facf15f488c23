// GamepadInput: the game controllers of the desktop loop. A pad is opened when it is plugged in
// (before or during play) and closed when it goes; its buttons and its left stick (as the d-pad,
// with a dead zone that does not chatter) become key events on the view. A pad pulled out while
// buttons are down lets go of every one of them, so no control it held stays pressed.
#pragma once
#include <cstddef>
#include <map>
#include <set>

#include "engine/event/KeyCode.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class GLView;

class GamepadInput {
public:
    static constexpr int kPress = 16000, kRelease = 10000;

    explicit GamepadInput(GLView* view) : view_(view) {}
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // True when the event was a controller's (and has been dealt with).
    bool handle(const SDL_Event& e);
    size_t padCount() const { return pads_.size(); }

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::set<KeyCode> held;
        bool stick[4] = {};  // left, right, up, down
    };
    void set(Pad& pad, KeyCode code, bool down);
    GLView* view_;
    std::map<int, Pad> pads_;  // by joystick instance id
};

}  // namespace engine
