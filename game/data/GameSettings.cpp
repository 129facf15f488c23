/*
 * Loading and saving both walk one list of fields, eachField, which hands a callback each stored
 * value with its key, range and default. The callback of load writes to the field, while that of
 * save only reads it. A new setting therefore needs its row in eachField to be kept between runs.
 */
#include "game/data/GameSettings.h"

#include "engine/base/Log.h"
#include "engine/resource/UserDefault.h"
#include "game/data/UserData.h"

namespace {
// These words become part of the store keys, such as settings_key_left, so a changed word no
// longer finds the value saved under the old one.
const char* const kControls[GameSettings::kControlCount] = {"left", "right", "jump", "attack", "pause"};
const char* const kTouch[GameSettings::kTouchButtonCount] = {"left", "right", "jump", "attack"};

// The key codes a binding may hold: the keys and buttons the engine reports.
constexpr int kLastKeyCode = 92;

// Visits every stored field with its key, range and default, so loading and saving cannot drift.
struct Field {
    std::string key;
    // For a flag this points to a local of eachField, so it must not be kept after the callback
    // returns.
    int* value;
    int def, lo, hi;
};

template <class Fn>
void eachField(GameSettings& s, Fn&& fn) {
    // A fresh object supplies the defaults from the member initialisers in the class.
    const GameSettings d;
    auto num = [&](const std::string& key, int& v, int def, int lo, int hi) { fn(Field{key, &v, def, lo, hi}); };
    auto flag = [&](const std::string& key, bool& v, bool def) {
        // A flag travels as 0 or 1 and is copied back after the callback, which is how a value
        // written by load reaches the bool.
        int i = v ? 1 : 0;
        fn(Field{key, &i, def ? 1 : 0, 0, 1});
        v = i != 0;
    };
    num(GameSettings::keyOf("music_volume"), s.musicVolume, d.musicVolume, 0, 100);
    num(GameSettings::keyOf("effects_volume"), s.effectsVolume, d.effectsVolume, 0, 100);
    flag(GameSettings::keyOf("fullscreen"), s.fullscreen, d.fullscreen);
    num(GameSettings::keyOf("window_width"), s.windowWidth, 0, 0, 16384);
    num(GameSettings::keyOf("window_height"), s.windowHeight, 0, 0, 16384);
    // kUnplaced is both the default and the lower bound, so a saved "not placed" loads as a valid
    // value, as do negative positions above it.
    num(GameSettings::keyOf("window_x"), s.windowX, GameSettings::kUnplaced, GameSettings::kUnplaced, 16384);
    num(GameSettings::keyOf("window_y"), s.windowY, GameSettings::kUnplaced, GameSettings::kUnplaced, 16384);
    for (int c = 0; c < GameSettings::kControlCount; ++c) {
        num(GameSettings::keyOf((std::string("key_") + kControls[c]).c_str()), s.keys[c], 0, 0, kLastKeyCode);
        num(GameSettings::keyOf((std::string("pad_") + kControls[c]).c_str()), s.pads[c], 0, 0, kLastKeyCode);
    }
    for (int b = 0; b < GameSettings::kTouchButtonCount; ++b) {
        const std::string base = std::string("touch_") + kTouch[b];
        GameSettings::TouchPlace& t = s.touch[b];
        num(GameSettings::keyOf((base + "_dx").c_str()), t.dx, 0, -2000, 2000);
        num(GameSettings::keyOf((base + "_dy").c_str()), t.dy, 0, -2000, 2000);
        num(GameSettings::keyOf((base + "_scale").c_str()), t.scale, 100, GameSettings::kMinTouchScale,
            GameSettings::kMaxTouchScale);
    }
    num(GameSettings::keyOf("touch_opacity"), s.touchOpacity, d.touchOpacity, GameSettings::kMinTouchOpacity, 100);
    flag(GameSettings::keyOf("assist_coyote"), s.coyoteTime, d.coyoteTime);
    flag(GameSettings::keyOf("assist_jump_buffer"), s.jumpBuffer, d.jumpBuffer);
    num(GameSettings::keyOf("assist_game_speed"), s.gameSpeed, d.gameSpeed, GameSettings::kMinGameSpeed, 100);
    flag(GameSettings::keyOf("screen_shake"), s.screenShake, d.screenShake);
    flag(GameSettings::keyOf("assist_rewind"), s.practiceRewind, d.practiceRewind);
}
}  // namespace

GameSettings& GameSettings::current() {
    static GameSettings s;
    return s;
}

bool& GameSettings::assistedPlay() {
    // Not among the fields of eachField, so it is not stored and starts false in each run.
    static bool on = false;
    return on;
}

std::string GameSettings::keyOf(const char* field) { return std::string("settings_") + field; }

const char* GameSettings::controlName(int control) {
    return control >= 0 && control < kControlCount ? kControls[control] : "";
}

void GameSettings::load() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    eachField(*this, [store](const Field& f) {
        // The empty default marks a missing key, which takes its default without a log line.
        const std::string text = store->getStringForKey(f.key.c_str(), "");
        if (text.empty()) {
            *f.value = f.def;
            return;
        }
        int v = 0;
        // A value out of range is replaced, not clamped: a music volume of 150 gives the default
        // 100, and a game speed of 40 gives 100 rather than 50.
        if (!UserData::decodeInt(text, v) || v < f.lo || v > f.hi) {
            engine::log("settings: %s is damaged or out of range, using its default %d", f.key.c_str(), f.def);
            *f.value = f.def;
            return;
        }
        *f.value = v;
    });
}

void GameSettings::save() const {
    // eachField needs an object it can write to, since flags are copied back, so a copy lets save
    // stay const.
    GameSettings copy = *this;
    // Lives until the function returns, so it spans every saveInterKey call of the walk.
    UserData::Transaction change;
    eachField(copy, [](const Field& f) { UserData::getInstance()->saveInterKey(f.key, *f.value); });
}

bool GameSettings::touchLayoutIsDefault() const {
    for (const TouchPlace& t : touch)
        if (!(t == TouchPlace{})) return false;
    // Opacity counts as part of the layout here, matching resetTouchLayout, which restores both.
    return touchOpacity == 100;
}

// Changes only the object in memory; the store keeps the old bindings until save runs.
void GameSettings::resetBindings() {
    keys.fill(0);
    pads.fill(0);
}

void GameSettings::resetTouchLayout() {
    touch.fill(TouchPlace{});
    touchOpacity = 100;
}
