/*
 * Builds the settings panel and keeps its texts in step with the shared GameSettings::current().
 * The buttons made in build() edit that object directly and then call changed(), which saves,
 * hands the volumes to the audio manager and refreshes the texts through the closures stored in
 * rows_. Rebinding a control takes two steps: startCapture() marks the control, and the key
 * listener added in onEnter() passes the following presses to offerKey() until one is bound or
 * Backspace cancels.
 */
#include "game/ui/SettingsLayer.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/VisibleRect.h"
#include "game/data/GameSettings.h"
#include "game/data/KeyBindings.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/TouchLayoutEditor.h"
#include "game/ui/UiKit.h"

using engine::KeyCode;
using engine::Vec2;

namespace {
constexpr float kFont = 24;
// Indexed by control number, so the order has to match the one KeyBindings and
// GameSettings::controlName() use.
const char* const kControlTitles[GameSettings::kControlCount] = {"Left", "Right", "Jump", "Attack", "Pause"};

std::string percent(int v) { return std::to_string(v) + "%"; }
std::string onOff(bool on) { return on ? "On" : "Off"; }

// Sorts the control's keys into keyboard and pad, each side joined by spaces. Two keyboard keys K1
// and K2 and one pad key P on Jump give "Jump:  K1 K2  |  P"; a side without keys stays blank
// beside the bar.
std::string bindingText(int control) {
    const GameSettings& s = GameSettings::current();
    std::string keys, pads;
    for (KeyCode k : KeyBindings::keysOf(control, s)) {
        std::string& into = KeyBindings::isPadKey(k) ? pads : keys;
        if (!into.empty()) into += " ";
        into += KeyBindings::keyName(k);
    }
    return std::string(kControlTitles[control]) + ":  " + keys + "  |  " + pads;
}
}  // namespace

SettingsLayer* SettingsLayer::create() { return engine::createAutoreleased<SettingsLayer>(); }

bool SettingsLayer::init() {
    if (!Layer::init()) return false;
    setName("SettingsLayer");
    UiKit::swallowTouches(this);
    build();
    return true;
}

// Makes one button in a menu of its own and registers it with the navigator, so navigator and
// buttonScale_ must be set before the first call. An empty text shows the name until refresh()
// writes the real one. The click sounds before the action runs, because an action such as Back
// removes the panel.
engine::MenuItemSprite* SettingsLayer::add(const std::string& name, float x, float y, std::function<void()> press,
                                           const std::string& text, bool wide) {
    auto onPress = [press] {
        MyAudioManager::getInstance()->playEffect("click_02.wav");
        press();
    };
    // The sign strings must match exactly, spaces included, and they win over `wide`; anything
    // else becomes a pill.
    const bool key = text == " - " || text == " + ";
    engine::MenuItemSprite* item = nullptr;
    if (key) {
        item = UiKit::button("key_up.png", "key_p.png", name, [onPress](engine::MenuItemSprite*) { onPress(); });
        engine::Label* sign = UiKit::label(text == " - " ? "-" : "+", 44);
        sign->setPosition(item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f + 3);
        item->addChild(sign, 5);
    } else if (wide) {
        item = UiKit::button("pill_wide_up.png", "pill_wide_p.png", name,
                             [onPress](engine::MenuItemSprite*) { onPress(); });
        engine::Label* words = UiKit::label(text.empty() ? name : text, kFont);
        words->setPosition(item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f + 2);
        // refresh() looks the label up by this name; under another name the line would keep its
        // first text.
        words->setName("text");
        item->addChild(words, 5);
    } else {
        item = UiKit::pillButton(text.empty() ? name : text, kFont, name, onPress);
    }
    engine::Menu* menu = UiKit::menuOf(item);
    menu->setPosition(x, y);
    menu->setScale(buttonScale_);
    addChild(menu, 3);
    navigator->add(item);
    return item;
}

void SettingsLayer::build() {
    const engine::Rect v = VisibleRect::getVisibleRect();
    const Vec2 c(v.getMidX(), v.getMidY());
    addChild(UiKit::shade(v), 0);
    engine::Sprite* panel = UiKit::sprite("over_bg.png");
    const engine::Size ps = panel->getContentSize();
    // The smaller ratio keeps the picture's proportions and fits both ways: 800x600 in a visible
    // 1280x720 gives min(1.536, 1.152) = 1.152. An empty picture would divide by zero and is left
    // unscaled.
    if (ps.width > 0 && ps.height > 0)
        panel->setScale(std::min(v.size.width * 0.96f / ps.width, v.size.height * 0.96f / ps.height));
    panel->setPosition(c);
    addChild(panel, 1);
    // The panel's inside, within its rim (about 30 points of the picture).
    const engine::Rect box = panel->getBoundingBox();
    const float rim = 30 * panel->getScaleY();
    const engine::Rect inner(box.getMinX() + rim, box.getMinY() + rim, box.size.width - 2 * rim,
                             box.size.height - 2 * rim);

    engine::Label* title = UiKit::label("Settings", 40);
    title->setPosition(c.x, inner.getMaxY() - 30);
    addChild(title, 3);
    messageLabel_ = UiKit::label("", 22);
    messageLabel_->setPosition(c.x, inner.getMaxY() - 72);
    addChild(messageLabel_, 3);

    navigator = FocusNavigator::attachTo(this, true);
    GameSettings& s = GameSettings::current();
    // Shared by the minus and plus buttons. The clamp holds the value at its end, so 100 plus 10
    // stays 100, though the press still saves and refreshes.
    auto step = [this](int& value, int by, int lo, int hi) {
        value = std::clamp(value + by, lo, hi);
        changed();
    };

    // Two columns of six rows under the title, every button at least 64 points tall (a thumb's
    // width on the smallest phone): the left one sound, speed and assists, the right one the key
    // bindings. Rows are spread over the height the panel has.
    const float lx = inner.getMinX() + inner.size.width * 0.25f, rx = inner.getMinX() + inner.size.width * 0.75f;
    const float top = inner.getMaxY() - 128, bottom = inner.getMinY() + 38;
    // Six rows have five gaps between them. An inner height of 606 gives (606 - 128 - 38) / 5 = 88
    // and full-size buttons; 506 gives 68 and a scale of about 0.77. The scale must be known
    // before the first add(), which applies it.
    const float gap = (top - bottom) / 5;
    buttonScale_ = std::min(1.0f, gap / 88);
    const float half = inner.size.width * 0.25f;  // half a column
    struct Stepper {
        const char* name;
        std::function<std::string()> text;
        int* value;
        int by, lo, hi;
    } steppers[] = {
        {"music", [&s] { return "Music " + percent(s.musicVolume); }, &s.musicVolume, 10, 0, 100},
        {"effects", [&s] { return "Effects " + percent(s.effectsVolume); }, &s.effectsVolume, 10, 0, 100},
        {"speed", [&s] { return "Game speed " + percent(s.gameSpeed); }, &s.gameSpeed, 10, GameSettings::kMinGameSpeed,
         100},
    };
    float y = top;
    for (const Stepper& st : steppers) {
        // Copied out so the press lambdas own their numbers: the steppers array ends with build(),
        // while the pointer leads into the settings object, which stays.
        int* value = st.value;
        const int by = st.by, lo = st.lo, hi = st.hi;
        engine::Label* l = UiKit::label(st.text(), kFont);
        l->setPosition(lx, y);
        addChild(l, 3);
        add(
            std::string(st.name) + "-", lx - half * 0.72f, y, [=] { step(*value, -by, lo, hi); }, " - ");
        add(
            std::string(st.name) + "+", lx + half * 0.72f, y, [=] { step(*value, by, lo, hi); }, " + ");
        // The value is a plain label between its buttons, refreshed with the rows.
        rows_.push_back({nullptr, [l, text = st.text] {
                             // A row without an item gives refresh() no button to write to, so
                             // this closure sets the label itself and returns an empty string that
                             // goes unused.
                             l->setString(text());
                             return std::string();
                         }});
        y -= gap;
    }
    // Two pills a row from here on in the left column.
    const float pairX = half * 0.48f;
    // `flag` refers to a field of the shared settings, so the reference captured by both lambdas
    // reaches that field and stays good after toggle returns. The row repeats the title with On or
    // Off after each change.
    auto toggle = [this](const std::string& name, float x, float yy, bool& flag, const char* title) {
        engine::MenuItemSprite* item = add(name, x, yy, [this, &flag] {
            flag = !flag;
            changed();
        });
        rows_.push_back({item, [&flag, title] { return std::string(title) + ": " + onOff(flag); }});
    };
    toggle("coyote", lx - pairX, y, s.coyoteTime, "Coyote time");
    toggle("buffer", lx + pairX, y, s.jumpBuffer, "Jump buffer");
    y -= gap;
    engine::MenuItemSprite* fullscreen = add("fullscreen", lx - pairX, y, [this, &s] {
        // Without a view the choice is still flipped and saved; only the request to the window is
        // skipped.
        s.fullscreen = !s.fullscreen;
        if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
            view->requestFullscreen(s.fullscreen);
        changed();
    });
    rows_.push_back({fullscreen, [&s] { return "Fullscreen: " + onOff(s.fullscreen); }});
    rows_.push_back(
        {add("touch", lx + pairX, y, [this] { openTouchEditor(); }), [] { return std::string("Touch controls"); }});
    y -= gap;
    toggle("shake", lx - pairX, y, s.screenShake, "Screen shake");
    toggle("rewind", lx + pairX, y, s.practiceRewind, "Practice rewind");

    y = top;
    for (int control = 0; control < GameSettings::kControlCount; ++control) {
        engine::MenuItemSprite* item = add(
            std::string("bind_") + GameSettings::controlName(control), rx, y,
            [this, control] { startCapture(control); }, "", true);
        // Captures the control number by value, since the loop variable is gone by the time the
        // text is read again.
        rows_.push_back({item, [control] { return bindingText(control); }});
        y -= gap;
    }
    rows_.push_back({add(
                         "resetKeys", rx - pairX, y,
                         [this] {
        GameSettings::current().resetBindings();
        changed();
        say("Keys and buttons are back to their defaults");
                         }),
                     [] { return std::string("Reset keys"); }});
    engine::MenuItemSprite* back = add("back", rx + pairX, y, [this] { close(); });
    rows_.push_back({back, [] { return std::string("Back"); }});

    navigator->setBack([this] { close(); });
    navigator->focus(back);
    // Needed once here: the wide key rows were created showing their internal names, such as the
    // "bind_" ones.
    refresh();
}

void SettingsLayer::refresh() {
    for (Row& r : rows_) {
        // Evaluated before the item check because the volume and speed rows update their labels
        // inside this call.
        const std::string text = r.text();
        if (!r.item) continue;
        if (auto* l = dynamic_cast<engine::Label*>(r.item->getChildByName("text"))) {
            l->setString(text);
            // Fitted after the text is set, as the width depends on it; 36 points of the button
            // stay free.
            UiKit::fitWidth(l, r.item->getContentSize().width - 36);
        }
    }
    if (messageLabel_) messageLabel_->setString(message_);
}

// To be called after each edit of the settings. Saving, volumes and texts go together, so a
// control that skips this would show and play the old value.
void SettingsLayer::changed() {
    const GameSettings& s = GameSettings::current();
    s.save();
    MyAudioManager::getInstance()->setMusicVolume(s.musicVolume);
    MyAudioManager::getInstance()->setEffectsVolume(s.effectsVolume);
    refresh();
}

void SettingsLayer::say(const std::string& text) {
    message_ = text;
    refresh();
}

void SettingsLayer::startCapture(int control) {
    capturing_ = control;
    say(std::string("Press a key or button for ") + kControlTitles[control] + " (Backspace: cancel)");
}

// Returns true only when the key was bound. A refused key leaves capturing_ set, so the next press
// is tried again, with the reason shown in the message.
bool SettingsLayer::offerKey(KeyCode key) {
    if (capturing_ < 0) return false;
    const int control = capturing_;
    // Tested before binding, so Backspace cannot be assigned to a control from this panel.
    if (key == KeyCode::KEY_BACKSPACE) {
        capturing_ = -1;
        say("");
        return false;
    }
    std::string why;
    if (!KeyBindings::bind(control, key, GameSettings::current(), why)) {
        say(why + ": press another key");
        return false;
    }
    // Cleared once the binding is accepted; from here on key presses pass through to the other
    // listeners again.
    capturing_ = -1;
    changed();
    say(std::string(kControlTitles[control]) + " is now " + KeyBindings::keyName(key));
    return true;
}

void SettingsLayer::onEnter() {
    Layer::onEnter();
    // Ahead of every other key listener, so a captured key presses nothing else.
    keys_ = engine::EventListenerKeyboard::create();
    keys_->onKeyPressed = [this](KeyCode k, engine::Event* e) {
        // With no capture running the press goes on untouched, which lets the navigator work the
        // panel.
        if (capturing_ < 0) return;
        offerKey(k);
        // The capture may already be over when this key comes up. Remembering it lets the release
        // be held back too, so other listeners do not see a release without its press.
        swallowUps_.push_back(k);
        e->stopPropagation();
    };
    keys_->onKeyReleased = [this](KeyCode k, engine::Event* e) {
        auto it = std::find(swallowUps_.begin(), swallowUps_.end(), k);
        // During a capture each release is kept, even of a key pressed before it began. Afterwards
        // only the remembered keys are, each once, as the entry is erased.
        if (capturing_ < 0 && it == swallowUps_.end()) return;
        if (it != swallowUps_.end()) swallowUps_.erase(it);
        e->stopPropagation();
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(keys_.get(), -10);
}

void SettingsLayer::onExit() {
    // The listener's lambdas hold a bare pointer to this panel, so it must not stay registered
    // after the panel leaves. onEnter() makes a new one.
    if (keys_) getEventDispatcher()->removeEventListener(keys_.get());
    Layer::onExit();
}

void SettingsLayer::close() {
    // Leaving the parent may drop the last reference, so this one keeps the panel alive until the
    // callback returns. The callback is copied as well, so it may reassign onClose while running.
    engine::RefPtr<SettingsLayer> self(this);
    std::function<void()> done = onClose;
    removeFromParent();
    if (done) done();
}

void SettingsLayer::openTouchEditor() {
    TouchLayoutEditor* editor = TouchLayoutEditor::create();
    if (!editor) return;
    // Above the panel's own children, which use orders 0 to 3.
    addChild(editor, 100);
}
