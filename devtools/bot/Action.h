// One move of the level bot: which way to hold, what to do with the jump button and whether to
// swing, held for a number of frames. The search strings these together; a level process turns
// each into the HUD presses and releases a player would make, so the bot never moves the hero
// any other way than a player can.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bot {

struct Action {
    enum Jump : uint8_t {
        Release = 0,  // the jump button up
        Hold = 1,     // the jump button down (pressed now if it was up)
        Repress = 2,  // let go and press again: the second jump in the air
    };
    int8_t horizontal = 0;  // -1 left, 0 neither, 1 right
    uint8_t jump = Release;
    uint8_t attack = 0;  // swing at the start of the move
    uint8_t frames = 12;
    // Turn and swing on the spot: the direction is held for two frames only (enough to face
    // it), then the swing — for a chest or an enemy on a ledge too narrow to walk along.
    uint8_t turnOnly = 0;

    std::string describe() const;
};

// The moves the search tries from every state.
const std::vector<Action>& standardActions();
// What a hero stuck spilling a chest can do: wait.
Action waitAction(int frames);

}  // namespace bot
