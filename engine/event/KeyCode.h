// Key codes the engine reports to keyboard listeners. Desktop keys and gamepad buttons are mapped
// onto these by the platform loop. The values of ESCAPE (the device's back key, 6) and BACKSPACE (7)
// are fixed: game code compares them as numbers.
#pragma once

namespace engine {

enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_PAUSE = 1,
    KEY_PRINT = 2,
    KEY_SCROLL_LOCK = 3,
    KEY_BREAK = 4,
    KEY_SYS_REQ = 5,
    KEY_ESCAPE = 6,
    KEY_BACK = 6,  // the device's back key is the escape key
    KEY_BACKSPACE = 7,
    KEY_TAB = 8,
    KEY_ENTER = 9,
    KEY_SHIFT = 10,
    KEY_CTRL = 11,
    KEY_ALT = 12,
    KEY_SPACE = 13,
    KEY_LEFT_ARROW = 14,
    KEY_RIGHT_ARROW = 15,
    KEY_UP_ARROW = 16,
    KEY_DOWN_ARROW = 17,
    KEY_F1 = 18, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12,
    KEY_0 = 30, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
    KEY_A = 40, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
    KEY_MENU = 70,
    // Gamepad (any controller SDL knows): the d-pad and the left stick report the DPAD codes.
    KEY_DPAD_LEFT = 80,
    KEY_DPAD_RIGHT,
    KEY_DPAD_UP,
    KEY_DPAD_DOWN,
    KEY_DPAD_CENTER,
    KEY_GAMEPAD_A,
    KEY_GAMEPAD_B,
    KEY_GAMEPAD_X,
    KEY_GAMEPAD_Y,
    KEY_GAMEPAD_START,
    KEY_GAMEPAD_SELECT,
    KEY_GAMEPAD_L1,
    KEY_GAMEPAD_R1,
};

}  // namespace engine
