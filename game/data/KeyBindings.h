// Which keys and gamepad buttons press which control (left, right, jump, attack, pause, in the
// HUD's order), after the player's remapping. A control the player never remapped keeps the
// game's default keys (several of them: the arrows and WASD, Space and K...); a remapped one is
// pressed by the one key chosen, and likewise for its gamepad button.
#pragma once
#include <string>
#include <vector>

#include "engine/event/KeyCode.h"

class GameSettings;

class KeyBindings {
public:
    static bool isPadKey(engine::KeyCode key);
    static const std::vector<engine::KeyCode>& defaultKeys(int control);
    static const std::vector<engine::KeyCode>& defaultPad(int control);
    // The keyboard keys and gamepad buttons that press `control` now.
    static std::vector<engine::KeyCode> keysOf(int control, const GameSettings& s);
    // The control `key` presses, or -1.
    static int controlFor(engine::KeyCode key, const GameSettings& s);
    // Binds `key` (a keyboard key or a gamepad button) to `control`. Refused, with the reason in
    // `why`, when another control already uses it or it is a key the menus cannot do without.
    static bool bind(int control, engine::KeyCode key, GameSettings& s, std::string& why);
    // "Space", "K", "Arrow L", "Pad A", "D-pad L"...
    static std::string keyName(engine::KeyCode key);
    // What the prompts show for a control: its first key of the device last used.
    static std::string promptFor(int control, const GameSettings& s, bool gamepad);
    // The device of the last key or button the game received (the HUD and the menus tell it).
    static void noteKey(engine::KeyCode key);
    static bool padLastUsed();
};
