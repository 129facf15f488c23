#include "devtools/bot/Action.h"

namespace bot {

std::string Action::describe() const {
    std::string s = horizontal < 0 ? "left" : horizontal > 0 ? "right" : "stay";
    if (jump == Hold) s += "+jump";
    if (jump == Repress) s += "+jump again";
    if (attack) s += "+swing";
    if (turnOnly) s += " (turn on the spot)";
    return s + " x" + std::to_string(frames);
}

const std::vector<Action>& standardActions() {
    // A quarter of a second a move is short enough to thread a spike row and long enough that a
    // level of a few thousand frames is a search of a few hundred moves. Every move forks a copy
    // of the level, so the list is kept to what a player does: run, jump (held for height or
    // pressed again for the air jump), swing, and a short hop.
    static const std::vector<Action> moves = [] {
        std::vector<Action> v;
        for (int8_t h : {int8_t(1), int8_t(-1)}) {
            v.push_back({h, Action::Release, 0, 15});
            v.push_back({h, Action::Hold, 0, 15});
            v.push_back({h, Action::Repress, 0, 15});
            v.push_back({h, Action::Release, 1, 15});
            v.push_back({h, Action::Repress, 0, 5});
        }
        v.push_back({0, Action::Release, 0, 15});
        v.push_back({0, Action::Release, 1, 15});
        v.push_back({1, Action::Release, 1, 15, 1});
        v.push_back({-1, Action::Release, 1, 15, 1});
        return v;
    }();
    return moves;
}

Action waitAction(int frames) {
    Action a;
    a.frames = static_cast<uint8_t>(frames);
    return a;
}

}  // namespace bot
