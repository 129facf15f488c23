// The player's settings on the real game headless: the panel's changes saved and in force at once
// and again after a restart, the press-a-key capture and what it refuses, remapped keys driving
// the hero, the touch-button editor's limits and the HUD following it, damaged stored values,
// and the window losing focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/resource/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"
#include "game/app/AppDelegate.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/SceneTable.h"
#include "game/core/VisibleRect.h"
#include "game/data/GameSettings.h"
#include "game/data/KeyBindings.h"
#include "game/data/UserData.h"
#include "game/level/GameLayer.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/HudLayer.h"
#include "game/ui/SettingsLayer.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TouchLayoutEditor.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/RunBinary.h"

using engine::KeyCode;
using engine::Vec2;
using testsupport::GameDriver;
using Control = HudLayer::Control;

namespace {
// Control values as plain numbers, because the settings' key array and KeyBindings take the
// control as an index.
constexpr int kJump = static_cast<int>(Control::Jump);
constexpr int kAttack = static_cast<int>(Control::Attack);

bool audioLogHas(const std::string& line) {
    // Whole lines are compared, so a caller must give the complete text, arguments included.
    const auto& log = engine::SimpleAudioEngine::getInstance()->getLog();
    return std::find(log.begin(), log.end(), line) != log.end();
}

// The settings panel as `--scene Settings` opens it.
SettingsLayer* openPanel(GameDriver& d) {
    std::string error;
    EXPECT_TRUE(SceneTable::request("Settings", error)) << error;
    d.run(SceneTable::takeRequested());
    d.step(2);
    // Null when the panel did not open or the node has another type; callers assert on it before
    // tapping anything.
    return dynamic_cast<SettingsLayer*>(d.findByName("SettingsLayer"));
}

void tapNamed(GameDriver& d, const std::string& name) {
    engine::Node* n = d.findByName(name);
    // A failed assert returns from this helper only: the failure is recorded and the calling test
    // goes on with its next line.
    ASSERT_NE(n, nullptr) << name;
    d.tap(GameDriver::centreOf(n));
}

void press(GameDriver& d, KeyCode k) {
    d.keyDown(k);
    // The step between down and up gives the game a frame with the key held; the second step lets
    // it handle the release.
    d.step();
    d.keyUp(k);
    d.step();
}
}  // namespace

TEST(Settings, PanelChangesAreAppliedAtOnceAndKeptAcrossARestart) {
    // Declared outside the block below, so the directory outlives the first driver and serves the
    // second as the same player's save.
    testsupport::TempDir save;
    {
        GameDriver::Options o;
        o.saveDir = save.path();
        GameDriver d(o);
        ASSERT_NE(openPanel(d), nullptr);
        // Each minus tap takes off 10: two on music give 80, one each on effects and speed gives
        // 90. The other two are toggles: coyote goes on, shake goes off.
        for (const char* name : {"music-", "music-", "effects-", "coyote", "speed-", "shake"}) tapNamed(d, name);
        EXPECT_TRUE(audioLogHas("setBackgroundMusicVolume 0.8"));
        EXPECT_EQ(MyAudioManager::getInstance()->effectsVolume(), 90);
        // Emptied so that the playEffect line looked for below can only come from the call that
        // follows. Its gain of 0.9 is the 90 % effects volume.
        engine::SimpleAudioEngine::getInstance()->clearLog();
        MyAudioManager::getInstance()->playEffect("click_02.wav");
        EXPECT_TRUE(audioLogHas("playEffect audio/click_02.wav loop=0 pitch=1 pan=0 gain=0.9"));
        tapNamed(d, "bind_jump");
        press(d, KeyCode::KEY_L);
    }
    // Another process reads the directory after the first driver is gone, so what it prints was
    // really written to disk and not just held in memory.
    const testsupport::RunResult printed = testsupport::runIronleap({"--print-save", "--save", save.path()});
    ASSERT_EQ(printed.status, 0) << printed.err;
    for (const std::string& line : std::vector<std::string>{
             "settings_music_volume\t80", "settings_effects_volume\t90", "settings_assist_coyote\t1",
             "settings_assist_game_speed\t90", "settings_screen_shake\t0",
             "settings_key_jump\t" + std::to_string(int(KeyCode::KEY_L))})
        EXPECT_NE(printed.out.find(line + "\n"), std::string::npos) << line << "\n" << printed.out;

    GameDriver::Options o;
    o.saveDir = save.path();
    GameDriver d(o);
    EXPECT_EQ(GameSettings::current().musicVolume, 100);  // nothing read yet
    // The save already holds 80, yet the fresh driver still has the default 100. This call loads
    // the stored values and also puts them in force, which the audio log and the effects volume
    // below show.
    AppDelegate::applySettings();
    const GameSettings& s = GameSettings::current();
    EXPECT_EQ(s.musicVolume, 80);
    EXPECT_TRUE(s.coyoteTime);
    // Never tapped above, so it must still be off: turning on one assist leaves the other alone.
    EXPECT_FALSE(s.jumpBuffer);
    EXPECT_EQ(s.gameSpeed, 90);
    EXPECT_FALSE(s.screenShake);
    EXPECT_EQ(s.keys[kJump], int(KeyCode::KEY_L));
    EXPECT_TRUE(audioLogHas("setBackgroundMusicVolume 0.8"));
    EXPECT_EQ(MyAudioManager::getInstance()->effectsVolume(), 90);
}

TEST(Settings, CaptureBindsAFreeKeyAndRefusesOneInUse) {
    GameDriver d;
    SettingsLayer* panel = openPanel(d);
    ASSERT_NE(panel, nullptr);
    // The cases run in order on one panel and build on each other: L is refused for attack only
    // because the first case gave it to jump.
    struct Case {
        const char* button;
        KeyCode key;
        bool bound;
        // Searched for as a part of the panel's message, so the empty text of the cancel case
        // matches whatever is shown.
        const char* message;
    } cases[] = {
        {"bind_jump", KeyCode::KEY_L, true, "Jump is now L"},
        {"bind_jump", KeyCode::KEY_J, false, "J already does attack"},  // attack's default
        {"bind_attack", KeyCode::KEY_L, false, "L already does jump"},  // the binding just made
        {"bind_pause", KeyCode::KEY_ENTER, false, "Enter is kept for the menus"},
        {"bind_attack", KeyCode::KEY_GAMEPAD_Y, true, "Attack is now Pad Y"},
        {"bind_left", KeyCode::KEY_BACKSPACE, false, ""},  // cancels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + std::string(" ") + KeyBindings::keyName(c.key));
        // A copy, not a reference: the live settings may change during the case, and a refusal is
        // proved by comparing them with this state.
        const GameSettings before = GameSettings::current();
        tapNamed(d, c.button);
        ASSERT_GE(panel->capturing(), 0);
        // The index of the control being bound, kept because capturing() falls back to -1 once the
        // capture ends.
        const int control = panel->capturing();
        press(d, c.key);
        EXPECT_NE(panel->message().find(c.message), std::string::npos) << panel->message();
        const std::vector<KeyCode> keys = KeyBindings::keysOf(control, GameSettings::current());
        // A bound key must be listed exactly once, so a duplicate fails as well; a refused one
        // must not be listed for this control at all.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), c.key), c.bound ? 1 : 0);
        if (!c.bound) {
            EXPECT_EQ(GameSettings::current().keys, before.keys);
            EXPECT_EQ(GameSettings::current().pads, before.pads);
            // A refused key keeps the capture open (and pressed nothing of the panel); the back key ends it.
            EXPECT_EQ(panel->capturing(), c.key == KeyCode::KEY_BACKSPACE ? -1 : control);
            // Ends the capture that a refusal left open, so the next case starts from an idle
            // panel and its key is not taken for this control.
            if (panel->capturing() >= 0) press(d, KeyCode::KEY_BACKSPACE);
        }
        EXPECT_EQ(panel->capturing(), -1);
        ASSERT_NE(d.findByName("SettingsLayer"), nullptr);  // no key closed the panel
    }
    // The pad binding left the keyboard keys of attack alone.
    EXPECT_EQ(GameSettings::current().keys[kAttack], 0);
    // Undoes the L bound in the first case: jump has its four default keys and its pad button
    // again, in this order.
    tapNamed(d, "resetKeys");
    EXPECT_EQ(KeyBindings::keysOf(kJump, GameSettings::current()),
              (std::vector<KeyCode>{KeyCode::KEY_UP_ARROW, KeyCode::KEY_W, KeyCode::KEY_SPACE, KeyCode::KEY_K,
                                    KeyCode::KEY_GAMEPAD_A}));
}

TEST(Settings, RemappedKeysDriveTheHeroAndTheOldOnesNoLonger) {
    GameDriver d;
    std::string why;
    // The keyboard key and the pad button are separate bindings of one control, so the second bind
    // does not replace the first; both must make the hero jump below.
    ASSERT_TRUE(KeyBindings::bind(kJump, KeyCode::KEY_L, GameSettings::current(), why)) << why;
    ASSERT_TRUE(KeyBindings::bind(kJump, KeyCode::KEY_GAMEPAD_Y, GameSettings::current(), why)) << why;
    GameLayer* layer = testsupport::enterTestLevel(d, "t_flat");
    ASSERT_NE(layer, nullptr);
    HudLayer* hud = layer->hud;
    ASSERT_NE(hud, nullptr);
    Hero* hero = layer->getMyHero();
    // The hero has to stand on the ground before the first key, or a case would begin in mid-air.
    ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));
    const struct {
        // The former defaults come first and must do nothing, then the two new bindings, then a
        // key of another control, which must not count as jump.
        KeyCode key;
        bool jumps;
    } cases[] = {{KeyCode::KEY_SPACE, false}, {KeyCode::KEY_K, false},        {KeyCode::KEY_GAMEPAD_A, false},
                 {KeyCode::KEY_L, true},      {KeyCode::KEY_GAMEPAD_Y, true}, {KeyCode::KEY_RIGHT_ARROW, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(KeyBindings::keyName(c.key));
        d.keyDown(c.key);
        d.step();
        // Asked while the key is still down, one step after the press, since the release below
        // clears it.
        EXPECT_EQ(hud->isPressed(Control::Jump), c.jumps);
        d.keyUp(c.key);
        // Waits for the landing as well as the release, so a jump from one case cannot be mistaken
        // for the next one's.
        ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround && !hud->isPressed(Control::Jump); }, 300));
        d.step(5);
    }
}

TEST(TouchLayout, EditorKeepsButtonsInLimitsAndTheHudPressesThemWhereTheyAre) {
    // The menus' design size of the game (the level's for this window too), so the editor and the
    // level measure in the same points.
    GameDriver::Options o;
    o.design = engine::Size(1136, 640);
    GameDriver d(o);
    ASSERT_NE(openPanel(d), nullptr);
    tapNamed(d, "touch");
    auto* editor = dynamic_cast<TouchLayoutEditor*>(d.findByName("TouchLayoutEditor"));
    ASSERT_NE(editor, nullptr);
    const engine::Size screen = VisibleRect::getVisibleRect().size;
    const int jump = GameSettings::TouchJump, attack = GameSettings::TouchAttack;
    engine::Sprite* jumpPic = editor->button(jump);
    const Vec2 home = editor->home(jump);
    // Nothing is stored for the touch buttons yet, so the editor must open with jump at its
    // default place.
    EXPECT_EQ(jumpPic->getPosition(), home);

    // Down, move and up each get a step of their own, so the editor handles them in separate
    // frames as with a real finger.
    auto drag = [&](const Vec2& from, const Vec2& to) {
        d.touchDown(from);
        d.step();
        d.touchMove(to);
        d.step();
        d.touchUp(to);
        d.step();
    };
    // Into the other half and above the top banner: held at the limits.
    drag(home, Vec2(10, screen.height - 5));
    // Positions are those of the button's centre, so the limits are met half a button further in.
    // The plain content size is right here because the scale has not been changed yet.
    const float halfW = jumpPic->getContentSize().width / 2, halfH = jumpPic->getContentSize().height / 2;
    EXPECT_FLOAT_EQ(jumpPic->getPositionX(), screen.width / 2 + TouchLayout::kMargin + halfW);
    EXPECT_FLOAT_EQ(jumpPic->getPositionY(), screen.height - TouchLayout::kTopBanner - halfH);
    // Sizes stop at 60 and 150 %.
    for (int i = 0; i < 12; ++i) tapNamed(d, "Larger");
    EXPECT_EQ(GameSettings::current().touch[jump].scale, GameSettings::kMaxTouchScale);
    // Twelve taps must cover the whole range from 150 down to 60, so a step under 7.5 would fail
    // here. Taps past the limit leave the value exactly on it.
    for (int i = 0; i < 12; ++i) tapNamed(d, "Smaller");
    EXPECT_EQ(GameSettings::current().touch[jump].scale, GameSettings::kMinTouchScale);
    tapNamed(d, "Reset");
    // Reset also puts jump back at home, which the next drag relies on to take hold of it there.
    EXPECT_TRUE(GameSettings::current().touchLayoutIsDefault());
    // Jump goes above attack, at full size.
    const Vec2 attackAt = editor->button(attack)->getPosition();
    // Chosen inside the limits, so the button must land exactly here and not be held back as in
    // the first drag.
    const Vec2 moved(attackAt.x, attackAt.y + 150);
    drag(home, moved);
    EXPECT_EQ(jumpPic->getPosition(), moved);
    tapNamed(d, "Done");
    EXPECT_EQ(d.findByName("TouchLayoutEditor"), nullptr);
    // A reference to the live settings, so the check after entering the level shows that loading
    // it did not reset the layout.
    const GameSettings& layout = GameSettings::current();

    GameLayer* layer = testsupport::enterTestLevel(d, "t_flat");
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layout.touchLayoutIsDefault());
    HudLayer* hud = layer->hud;
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->jumpButton->getPosition(), moved);
    EXPECT_EQ(hud->attackButton->getPosition(), attackAt);  // the untouched ones where the HUD puts them
    // The middle case touches the place jump has left: that touch now goes to attack, not to jump
    // and not to nothing.
    struct Case {
        Vec2 at;
        Control lit;
    } cases[] = {{moved, Control::Jump}, {home, Control::Attack}, {attackAt, Control::Attack}};
    for (const Case& c : cases) {
        d.touchDown(c.at, 1);
        d.step();
        EXPECT_TRUE(hud->isPressed(c.lit)) << c.at.x << "," << c.at.y;
        // The two flags add up to 1 only when exactly one control is pressed, so a touch that set
        // off both would fail.
        EXPECT_EQ(hud->isPressed(Control::Jump) + hud->isPressed(Control::Attack), 1);
        d.touchUp(c.at, 1);
        d.step();
        EXPECT_FALSE(hud->isPressed(c.lit));
    }
}

TEST(Settings, DamagedOrOutOfRangeValuesFallBackToTheirDefaults) {
    GameDriver d;
    struct Case {
        const char* key;
        std::string stored;
        // A pointer to the member lets one loop check a different setting in each case.
        int GameSettings::*field;
        int expected;
        bool logged;
    } cases[] = {
        {"settings_music_volume", "%%not base64%%", &GameSettings::musicVolume, 100, true},
        {"settings_assist_game_speed", UserData::encodeInt(20), &GameSettings::gameSpeed, 100, true},
        {"settings_touch_opacity", UserData::encodeInt(101), &GameSettings::touchOpacity, 100, true},
        {"settings_effects_volume", UserData::encodeInt(40), &GameSettings::effectsVolume, 40, false},
        {"settings_window_width", UserData::encodeInt(-5), &GameSettings::windowWidth, 0, true},
    };
    // Written straight into the store, past GameSettings' own saving, to get values there that the
    // panel would not produce.
    for (const Case& c : cases) engine::UserDefault::getInstance()->setStringForKey(c.key, c.stored);
    // Kept out of the table because the field is an element of an array, which the member pointer
    // cannot name.
    engine::UserDefault::getInstance()->setStringForKey("settings_key_jump", UserData::encodeInt(9999));
    engine::UserDefault::getInstance()->flush();
    d.clearLog();
    // A separate object, so loading the damaged values leaves the running game's settings as they
    // are.
    GameSettings s;
    s.load();
    for (const Case& c : cases) {
        EXPECT_EQ(s.*c.field, c.expected) << c.key;
        // Counts the log lines naming this key: exactly one for a value that was replaced, none
        // for one that was accepted.
        const long lines = std::count_if(d.logLines().begin(), d.logLines().end(),
                                         [&](const std::string& l) { return l.find(c.key) != std::string::npos; });
        EXPECT_EQ(lines, c.logged ? 1 : 0) << c.key;
    }
    EXPECT_EQ(s.keys[kJump], 0);
    // Compared with fresh settings: an unknown key code leaves jump its default keys, not an empty
    // list.
    EXPECT_EQ(KeyBindings::keysOf(kJump, s), KeyBindings::keysOf(kJump, GameSettings()));
}

TEST(Settings, LosingFocusPausesTheLevelAndTheMusic) {
    GameDriver d;
    GameLayer* layer = testsupport::enterTestLevel(d, "t_flat");
    ASSERT_NE(layer, nullptr);
    d.step(5);
    // Emptied so that a pause line found below comes from losing focus and not from entering the
    // level.
    engine::SimpleAudioEngine::getInstance()->clearLog();
    AppDelegate::focusLost();
    AppDelegate::focusLost();  // a second loss finds the level paused already
    d.step();
    EXPECT_TRUE(layer->isPaused());
    EXPECT_TRUE(audioLogHas("pauseBackgroundMusic"));
    int dialogs = 0;
    // Adds one for each dialog found, so a second loss of focus that opened another would give 2.
    for (engine::Node* c : layer->getChildren()) dialogs += c->getName() == "PauseDialog";
    EXPECT_EQ(dialogs, 1);
    AppDelegate::focusGained();
    EXPECT_TRUE(layer->isPaused());  // the player resumes the level, not the window
    EXPECT_FALSE(audioLogHas("resumeBackgroundMusic"));

    // The pause dialog's settings open over it, and closing them leaves the level paused.
    tapNamed(d, "settings");
    ASSERT_NE(d.findByName("SettingsLayer"), nullptr);
    // The back key must reach only the topmost layer: it closes the settings, while the pause
    // dialog underneath stays and the level does not resume.
    press(d, KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(d.findByName("SettingsLayer"), nullptr);
    EXPECT_NE(d.findByName("PauseDialog"), nullptr);
    EXPECT_TRUE(layer->isPaused());
}

TEST(Settings, PromptsShowTheKeysOfTheDeviceLastUsed) {
    const struct {
        KeyCode pause;
        const char* hint;
    } cases[] = {{KeyCode::KEY_P, "Esc: continue"}, {KeyCode::KEY_GAMEPAD_START, "Start: continue"}};
    for (const auto& c : cases) {
        GameDriver d;
        GameLayer* layer = testsupport::enterTestLevel(d, "t_flat");
        ASSERT_NE(layer, nullptr);
        // Switched on for the pad case too, so the mode is the same in both and only the key that
        // paused can decide the hint's text.
        FocusNavigator::setKeyboardMode(true);
        press(d, c.pause);
        ASSERT_TRUE(layer->isPaused());
        auto* hint = dynamic_cast<engine::Label*>(d.findByName("continueHint"));
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getString(), c.hint);
        // Set through a static call and not through the driver, so it is switched off again before
        // the next case builds its own.
        FocusNavigator::setKeyboardMode(false);
    }
}

// The window on SDL's offscreen driver: a real window loop that nobody sees.
TEST(Settings, TheWindowComesBackAsLeftUnlessTheCommandLineChoosesOne) {
    testsupport::TempDir t;
    {
        // This driver only serves to write the stored size; its block ends before the game's own
        // process opens the same directory.
        GameDriver::Options o;
        o.saveDir = t.path();
        GameDriver d(o);
        GameSettings s;
        s.windowWidth = 300;
        s.windowHeight = 200;
        s.save();
    }
    auto pngSize = [](const std::string& file) {
        const std::string png = testsupport::readFile(file);
        // A PNG begins with an 8-byte signature, then the first chunk's length and type; width and
        // height follow at bytes 16 and 20, so 24 bytes are needed to read both.
        if (png.size() < 24) return std::string("none");
        auto be = [&](size_t at) {
            // Big-endian, highest byte first: a width of 300 is 0, 0, 1, 44. The cast to uint8_t
            // comes first because char may be signed, and the height 200 would otherwise widen as
            // -56 and spoil the upper bytes.
            return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                   (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
        };
        return std::to_string(be(16)) + "x" + std::to_string(be(20));
    };
    // Set in this process so that the game started below inherits it, and removed after the loop
    // so that later runs do not.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The run without flags comes first and must use the saved size; the second must prefer its
    // flag over that same save.
    const struct {
        std::vector<std::string> flags;
        const char* size;
    } cases[] = {{{}, "300x200"}, {{"--window", "160x90"}, "160x90"}};
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--save", t.path(), "--frames", "5", "--screenshot", t / "shot.png"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const testsupport::RunResult r = testsupport::runIronleap(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(pngSize(t / "shot.png"), c.size);
    }
    unsetenv("SDL_VIDEODRIVER");
    // The window the player left is kept; the one --window chose is not.
    const testsupport::RunResult printed = testsupport::runIronleap({"--print-save", "--save", t.path()});
    EXPECT_NE(printed.out.find("settings_window_width\t300\n"), std::string::npos) << printed.out;
    EXPECT_NE(printed.out.find("settings_window_height\t200\n"), std::string::npos) << printed.out;
    EXPECT_NE(printed.out.find("settings_fullscreen\t0\n"), std::string::npos) << printed.out;
}
