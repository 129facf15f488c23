#include "game/ui/SettingsLayer.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/Sprite.h"
#include "game/core/VisibleRect.h"
#include "game/audio/MyAudioManager.h"
#include "game/data/GameSettings.h"
#include "game/data/KeyBindings.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/TouchLayoutEditor.h"
#include "game/ui/UiKit.h"

using engine::KeyCode;
using engine::Vec2;

namespace {
constexpr float kFont = 24;
const char* const kControlTitles[GameSettings::kControlCount] = {"Left", "Right", "Jump", "Attack", "Pause"};

std::string percent(int v) { return std::to_string(v) + "%"; }
std::string onOff(bool on) { return on ? "On" : "Off"; }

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

engine::MenuItemLabel* SettingsLayer::add(const std::string& name, float x, float y, std::function<void()> press,
                                          const std::string& text) {
    engine::MenuItemLabel* item = UiKit::labelButton(text.empty() ? name : text, kFont, name, [press] {
        MyAudioManager::getInstance()->playEffect("click_02.wav");
        press();
    });
    engine::Menu* menu = engine::Menu::create(item);
    menu->setPosition(x, y);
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
    if (ps.width > 0 && ps.height > 0)
        panel->setScale(std::min(v.size.width * 0.94f / ps.width, v.size.height * 0.94f / ps.height));
    panel->setPosition(c);
    addChild(panel, 1);

    engine::Label* title = UiKit::label("Settings", 40);
    title->setPosition(c.x, v.getMaxY() - 60);
    addChild(title, 3);

    navigator = FocusNavigator::attachTo(this, true);
    GameSettings& s = GameSettings::current();
    auto step = [this](int& value, int by, int lo, int hi) {
        value = std::clamp(value + by, lo, hi);
        changed();
    };

    // Left column: sound, assists, touch controls. Right column: the bindings.
    const float lx = v.getMinX() + v.size.width * 0.28f, rx = v.getMinX() + v.size.width * 0.70f;
    const float top = v.getMaxY() - 120, gap = 50;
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
        int* value = st.value;
        const int by = st.by, lo = st.lo, hi = st.hi;
        engine::Label* l = UiKit::label(st.text(), kFont);
        l->setPosition(lx, y);
        addChild(l, 3);
        add(std::string(st.name) + "-", lx - 170, y, [=] { step(*value, -by, lo, hi); }, "  -  ");
        add(std::string(st.name) + "+", lx + 170, y, [=] { step(*value, by, lo, hi); }, "  +  ");
        // The value is a plain label between its buttons, refreshed with the rows.
        rows_.push_back({nullptr, [l, text = st.text] {
                             l->setString(text());
                             return std::string();
                         }});
        y -= gap;
    }
    auto toggle = [this](const std::string& name, float x, float yy, bool& flag, const char* title) {
        engine::MenuItemLabel* item = add(name, x, yy, [this, &flag] {
            flag = !flag;
            changed();
        });
        rows_.push_back({item, [&flag, title] { return std::string(title) + ": " + onOff(flag); }});
    };
    toggle("coyote", lx, y, s.coyoteTime, "Coyote time");
    y -= gap;
    toggle("buffer", lx, y, s.jumpBuffer, "Jump buffer");
    y -= gap;
    engine::MenuItemLabel* fullscreen = add("fullscreen", lx, y, [this, &s] {
        s.fullscreen = !s.fullscreen;
        if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
            view->requestFullscreen(s.fullscreen);
        changed();
    });
    rows_.push_back({fullscreen, [&s] { return "Fullscreen: " + onOff(s.fullscreen); }});
    y -= gap;
    rows_.push_back(
        {add("touch", lx, y, [this] { openTouchEditor(); }), [] { return std::string("Touch controls..."); }});

    y = top;
    for (int control = 0; control < GameSettings::kControlCount; ++control) {
        engine::MenuItemLabel* item = add(std::string("bind_") + GameSettings::controlName(control), rx, y,
                                          [this, control] { startCapture(control); });
        rows_.push_back({item, [control] { return bindingText(control); }});
        y -= gap;
    }
    rows_.push_back({add(
                         "resetKeys", rx, y,
                         [this] {
        GameSettings::current().resetBindings();
        changed();
        say("Keys and buttons are back to their defaults");
                         }),
                     [] { return std::string("Reset keys"); }});
    engine::MenuItemLabel* back = add("back", c.x, v.getMinY() + 50, [this] { close(); });
    rows_.push_back({back, [] { return std::string("Back"); }});

    messageLabel_ = UiKit::label("", 24);
    messageLabel_->setPosition(c.x, v.getMinY() + 100);
    addChild(messageLabel_, 3);
    navigator->setBack([this] { close(); });
    navigator->focus(back);
    refresh();
}

void SettingsLayer::refresh() {
    for (Row& r : rows_) {
        const std::string text = r.text();
        if (!r.item) continue;
        if (auto* l = dynamic_cast<engine::Label*>(r.item->getLabel())) {
            l->setString(text);
            r.item->setContentSize(l->getContentSize());  // the item is centred on its text
        }
    }
    if (messageLabel_) messageLabel_->setString(message_);
}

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

bool SettingsLayer::offerKey(KeyCode key) {
    if (capturing_ < 0) return false;
    const int control = capturing_;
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
        if (capturing_ < 0) return;
        offerKey(k);
        swallowUps_.push_back(k);
        e->stopPropagation();
    };
    keys_->onKeyReleased = [this](KeyCode k, engine::Event* e) {
        auto it = std::find(swallowUps_.begin(), swallowUps_.end(), k);
        if (capturing_ < 0 && it == swallowUps_.end()) return;
        if (it != swallowUps_.end()) swallowUps_.erase(it);
        e->stopPropagation();
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(keys_.get(), -10);
}

void SettingsLayer::onExit() {
    if (keys_) getEventDispatcher()->removeEventListener(keys_.get());
    Layer::onExit();
}

void SettingsLayer::close() {
    engine::RefPtr<SettingsLayer> self(this);
    std::function<void()> done = onClose;
    removeFromParent();
    if (done) done();
}

void SettingsLayer::openTouchEditor() {
    TouchLayoutEditor* editor = TouchLayoutEditor::create();
    if (!editor) return;
    addChild(editor, 100);
}
