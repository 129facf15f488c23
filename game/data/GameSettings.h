// The player's comfort settings: volumes, the window, the key and gamepad bindings, the places of
// the touch buttons and the assists. They live in the save store under their own "settings_" keys
// (stored like every other number there). Reading them back never trusts the store: a value that
// does not decode or lies outside its range is taken as its default, with one log line naming it.
//
// Every default is the game as designed: full volumes, the window of the command line, the
// default keys, the touch buttons where the HUD puts them and no assist.
#pragma once
#include <array>
#include <string>

class GameSettings {
public:
    // The bindable controls, in the HUD's order.
    static constexpr int kControlCount = 5;  // left, right, jump, attack, pause
    // The touch buttons the player can move: left and right arrow, jump, attack.
    static constexpr int kTouchButtonCount = 4;
    enum TouchButton { TouchLeft, TouchRight, TouchJump, TouchAttack };

    struct TouchPlace {
        int dx = 0, dy = 0;  // design points from the HUD's own place
        int scale = 100;     // per cent of the HUD's size
        bool operator==(const TouchPlace& o) const { return dx == o.dx && dy == o.dy && scale == o.scale; }
    };

    static constexpr int kMinTouchScale = 60, kMaxTouchScale = 150;
    static constexpr int kMinTouchOpacity = 30;
    static constexpr int kMinGameSpeed = 50;
    // How long a late jump still counts after walking off a ledge, and how early one may be
    // pressed before landing.
    static constexpr int kCoyoteMs = 100;
    static constexpr int kJumpBufferMs = 100;

    int musicVolume = 100;    // per cent
    int effectsVolume = 100;  // per cent
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0;  // 0: the size the run was started with
    int windowX = kUnplaced, windowY = kUnplaced;
    std::array<int, kControlCount> keys{};  // a key code, or 0 for the default keys
    std::array<int, kControlCount> pads{};  // a gamepad button code, or 0 for the default buttons
    std::array<TouchPlace, kTouchButtonCount> touch{};
    int touchOpacity = 100;  // per cent of the HUD's own look
    bool coyoteTime = false;
    bool jumpBuffer = false;
    int gameSpeed = 100;      // per cent
    bool screenShake = true;  // off for players whom a moving picture makes unwell
    // Practice: holding the rewind key (or the HUD's rewind button) brings back the last few
    // seconds of the level.
    bool practiceRewind = false;

    static constexpr int kUnplaced = -100000;

    // The settings in force (loaded by load(), changed by the settings panel).
    static GameSettings& current();

    // Reads every key from the save store; missing keys give their defaults quietly.
    void load();
    // Writes every key as one save.
    void save() const;

    // Whether the level playing now is helped by an assist (the level sets it as it starts; the
    // result dialog shows a mark for it).
    static bool& assistedPlay();

    bool anyAssist() const { return coyoteTime || jumpBuffer || gameSpeed != 100 || practiceRewind; }
    bool touchLayoutIsDefault() const;
    void resetBindings();
    void resetTouchLayout();

    // The store keys, for the save inspector and tests.
    static std::string keyOf(const char* field);
    static const char* controlName(int control);  // "left" ... "pause"
};
