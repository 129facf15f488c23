// The settings panel, over the title or over a paused level: music and effects volume, the key
// and gamepad bindings (press a key to bind it; a key another control uses is refused with a
// message), the assists and the touch-button editor. Every change is saved at once, as one save,
// and the volumes take effect at once. Touch, mouse, keys and gamepad all work it: the buttons are
// in a FocusNavigator, and the back key closes it (or cancels a capture).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerKeyboard;
class Label;
class MenuItemSprite;
}  // namespace engine
class FocusNavigator;

class SettingsLayer : public engine::Layer {
public:
    static SettingsLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Runs when the panel closes (after it left its parent).
    std::function<void()> onClose;

    // The control (0 left ... 4 pause) whose next key press is being waited for; -1 when none.
    int capturing() const { return capturing_; }
    void startCapture(int control);
    // What a capture did with a key: bound it, or refused it (why() then says so).
    bool offerKey(engine::KeyCode key);
    const std::string& message() const { return message_; }
    void close();
    void openTouchEditor();

    FocusNavigator* navigator = nullptr;

private:
    void build();
    void refresh();
    void changed();  // save and apply
    void say(const std::string& text);
    // A button of the panel: a pill with its text (`wide` for the long key lines), or with
    // `text` " - " / " + " a square key.
    engine::MenuItemSprite* add(const std::string& name, float x, float y, std::function<void()> press,
                                const std::string& text = "", bool wide = false);

    struct Row {
        engine::MenuItemSprite* item;
        std::function<std::string()> text;
    };
    std::vector<Row> rows_;
    engine::Label* messageLabel_ = nullptr;
    std::string message_;
    int capturing_ = -1;
    float buttonScale_ = 1;  // the buttons shrink a little on short screens to keep their rows apart
    std::vector<engine::KeyCode> swallowUps_;
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
};
