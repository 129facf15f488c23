/*
 * Translates between key codes and the game's controls, using the bindings held in GameSettings
 * and the default tables below. keysOf merges the two into the list in force, and controlFor, bind
 * and promptFor all work from that list, so they agree on what a key does. Keyboard and gamepad
 * are overridden separately: remapping one leaves the other's defaults working. The bindings
 * belong to the caller's settings object; the only state here is which device was used last.
 */
#include "game/data/KeyBindings.h"

#include <algorithm>

#include "game/data/GameSettings.h"

using engine::KeyCode;

namespace {
// Indexed by control, in the same order as the names in GameSettings. The first key of a row is
// the one promptFor shows, so the order within a row matters too.
const std::vector<KeyCode> kDefaultKeys[GameSettings::kControlCount] = {
    {KeyCode::KEY_LEFT_ARROW, KeyCode::KEY_A},
    {KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_D},
    {KeyCode::KEY_UP_ARROW, KeyCode::KEY_W, KeyCode::KEY_SPACE, KeyCode::KEY_K},
    {KeyCode::KEY_J, KeyCode::KEY_X, KeyCode::KEY_CTRL},
    {KeyCode::KEY_ESCAPE, KeyCode::KEY_P},
};
const std::vector<KeyCode> kDefaultPad[GameSettings::kControlCount] = {
    {KeyCode::KEY_DPAD_LEFT},     {KeyCode::KEY_DPAD_RIGHT},
    {KeyCode::KEY_GAMEPAD_A},     {KeyCode::KEY_GAMEPAD_X, KeyCode::KEY_GAMEPAD_B},
    {KeyCode::KEY_GAMEPAD_START},
};
// Gives the default lookups something lasting to refer to when the control is out of range.
const std::vector<KeyCode> kNone;

bool gPadLastUsed = false;

bool valid(int control) { return control >= 0 && control < GameSettings::kControlCount; }
}  // namespace

// Relies on the engine's enum placing the gamepad codes from KEY_DPAD_LEFT upwards, after the
// keyboard ones.
bool KeyBindings::isPadKey(KeyCode key) { return static_cast<int>(key) >= static_cast<int>(KeyCode::KEY_DPAD_LEFT); }

const std::vector<KeyCode>& KeyBindings::defaultKeys(int control) {
    return valid(control) ? kDefaultKeys[control] : kNone;
}

const std::vector<KeyCode>& KeyBindings::defaultPad(int control) {
    return valid(control) ? kDefaultPad[control] : kNone;
}

std::vector<KeyCode> KeyBindings::keysOf(int control, const GameSettings& s) {
    if (!valid(control)) return {};
    std::vector<KeyCode> out;
    // A stored 0 means not remapped; any other code replaces the whole default row, so jump bound
    // to K no longer answers to Space.
    if (s.keys[control]) out.push_back(static_cast<KeyCode>(s.keys[control]));
    else out = kDefaultKeys[control];
    if (s.pads[control]) out.push_back(static_cast<KeyCode>(s.pads[control]));
    else out.insert(out.end(), kDefaultPad[control].begin(), kDefaultPad[control].end());
    return out;
}

int KeyBindings::controlFor(KeyCode key, const GameSettings& s) {
    if (key == KeyCode::KEY_NONE) return -1;
    for (int c = 0; c < GameSettings::kControlCount; ++c) {
        const std::vector<KeyCode> keys = keysOf(c, s);
        // Controls are tried in index order, so if a loaded save gives one key to two controls,
        // the lower index wins.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return c;
    }
    return -1;
}

bool KeyBindings::bind(int control, KeyCode key, GameSettings& s, std::string& why) {
    if (!valid(control) || key == KeyCode::KEY_NONE) {
        why = "That key cannot be used";
        return false;
    }
    // Enter and Backspace press and leave the menus; without them a keyboard player is stuck.
    if (key == KeyCode::KEY_ENTER || key == KeyCode::KEY_BACKSPACE || key == KeyCode::KEY_TAB) {
        why = keyName(key) + " is kept for the menus";
        return false;
    }
    // The check covers defaults still in force: Space is refused for attack while jump has its
    // default keys, and becomes free once jump is bound to K. A key the control already has is
    // accepted and becomes its only key on that device.
    const int owner = controlFor(key, s);
    if (owner >= 0 && owner != control) {
        why = keyName(key) + " already does " + GameSettings::controlName(owner);
        return false;
    }
    (isPadKey(key) ? s.pads : s.keys)[control] = static_cast<int>(key);
    return true;
}

std::string KeyBindings::keyName(KeyCode key) {
    const int k = static_cast<int>(key);
    // The letter is found by its distance from KEY_A, which needs the engine's letter codes to be
    // consecutive; the digits and F keys below work the same way.
    if (k >= static_cast<int>(KeyCode::KEY_A) && k <= static_cast<int>(KeyCode::KEY_Z))
        return std::string(1, static_cast<char>('A' + k - static_cast<int>(KeyCode::KEY_A)));
    if (k >= static_cast<int>(KeyCode::KEY_0) && k <= static_cast<int>(KeyCode::KEY_9))
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(KeyCode::KEY_0)));
    if (k >= static_cast<int>(KeyCode::KEY_F1) && k <= static_cast<int>(KeyCode::KEY_F12))
        return "F" + std::to_string(k - static_cast<int>(KeyCode::KEY_F1) + 1);
    switch (key) {
    case KeyCode::KEY_ESCAPE: return "Esc";
    case KeyCode::KEY_BACKSPACE: return "Backspace";
    case KeyCode::KEY_TAB: return "Tab";
    case KeyCode::KEY_ENTER: return "Enter";
    case KeyCode::KEY_SHIFT: return "Shift";
    case KeyCode::KEY_CTRL: return "Ctrl";
    case KeyCode::KEY_ALT: return "Alt";
    case KeyCode::KEY_SPACE: return "Space";
    case KeyCode::KEY_LEFT_ARROW: return "Arrow L";
    case KeyCode::KEY_RIGHT_ARROW: return "Arrow R";
    case KeyCode::KEY_UP_ARROW: return "Arrow U";
    case KeyCode::KEY_DOWN_ARROW: return "Arrow D";
    case KeyCode::KEY_DPAD_LEFT: return "D-pad L";
    case KeyCode::KEY_DPAD_RIGHT: return "D-pad R";
    case KeyCode::KEY_DPAD_UP: return "D-pad U";
    case KeyCode::KEY_DPAD_DOWN: return "D-pad D";
    case KeyCode::KEY_GAMEPAD_A: return "Pad A";
    case KeyCode::KEY_GAMEPAD_B: return "Pad B";
    case KeyCode::KEY_GAMEPAD_X: return "Pad X";
    case KeyCode::KEY_GAMEPAD_Y: return "Pad Y";
    case KeyCode::KEY_GAMEPAD_START: return "Start";
    case KeyCode::KEY_GAMEPAD_SELECT: return "Select";
    case KeyCode::KEY_GAMEPAD_L1: return "L1";
    case KeyCode::KEY_GAMEPAD_R1: return "R1";
    default: return "Key " + std::to_string(k);
    }
}

std::string KeyBindings::promptFor(int control, const GameSettings& s, bool gamepad) {
    // With default bindings, jump gives "Arrow U" for the keyboard and "Pad A" for the gamepad. An
    // invalid control has no keys and gives the empty text.
    for (KeyCode k : keysOf(control, s))
        if (isPadKey(k) == gamepad) return keyName(k);
    return "";
}

void KeyBindings::noteKey(KeyCode key) {
    // KEY_NONE is no real press, so it leaves the last device as it was.
    if (key != KeyCode::KEY_NONE) gPadLastUsed = isPadKey(key);
}

bool KeyBindings::padLastUsed() { return gPadLastUsed; }
