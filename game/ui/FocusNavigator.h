// Keyboard and gamepad for menus and dialogs, beside touch: arrow keys or the d-pad move a visible
// focus ring to the nearest button in that direction, Enter, Space or A press the focused button
// (exactly what a tap on it does), Escape, Backspace or B go back, Tab walks the buttons in order.
//
// A navigator is a child of the screen it serves, placed behind everything else of that screen, so
// the keys reach the screens stacked over it first: a modal one (a dialog, a pop-up) takes every
// key press and nothing under it hears them. A key release goes to whoever saw its press, so the
// key that closes one screen never acts again on the next one.
//
// The ring shows once the player has used a key, and hides at the next touch.
#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class MenuItem;
}  // namespace engine

class FocusNavigator : public engine::Node {
public:
    // Adds a navigator to `owner`. Modal: every key press stops here.
    static FocusNavigator* attachTo(engine::Node* owner, bool modal);
    bool init(bool modal);
    ~FocusNavigator() override;

    // A button: pressing it activates the item (its handler runs as for a tap).
    void add(engine::MenuItem* item);
    // Any node: `press` runs when it is pressed; `focused` (optional) when the focus reaches it.
    void add(engine::Node* node, std::function<void()> press, std::function<void()> focused = nullptr);
    void setBack(std::function<void()> back) { back_ = std::move(back); }
    // Extra keys that go back (the pause dialog also closes on the pause keys).
    void addBackKey(engine::KeyCode key) { extraBack_.push_back(key); }
    void focus(engine::Node* node);
    engine::Node* focused() const;
    size_t count() const { return entries_.size(); }

    enum class Move { Left, Right, Up, Down, Next };
    // What the keys do, callable directly.
    void move(Move m);
    void press();
    void back();

    void onEnter() override;
    void onExit() override;

    // Whether the player is using keys (the rings show); shared by every navigator.
    static bool keyboardMode();
    static void setKeyboardMode(bool on);

private:
    struct Entry {
        engine::RefPtr<engine::Node> node;
        std::function<void()> press;
        std::function<void()> focused;
    };
    bool keyDown(engine::KeyCode key);
    bool keyUp(engine::KeyCode key);
    bool usable(const Entry& e) const;
    int current() const;
    void setCurrent(int index);
    void showRing();

    bool modal_ = false;
    std::vector<Entry> entries_;
    int current_ = -1;
    std::function<void()> back_;
    std::vector<engine::KeyCode> extraBack_;
    std::vector<engine::KeyCode> seen_;  // keys whose press this navigator took
    engine::RefPtr<engine::DrawNode> ring_;
    engine::EventListenerTouchOneByOne* touchWatch_ = nullptr;
};
