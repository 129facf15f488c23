/*
 * Turns key events into focus moves, presses and back steps over a list of entries. keyDown()
 * records each key it acts on in seen_, then calls move() or press() at once, while a back key
 * waits for keyUp(). Both return whether to stop the event, and current() decides which entry
 * counts as focused whenever one is needed. One file-wide flag tells every navigator whether keys
 * are in use; the ring is a single node that showRing() moves from button to button.
 */
#include "game/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/MenuItem.h"
#include "game/audio/MyAudioManager.h"
#include "game/data/KeyBindings.h"

using engine::KeyCode;
using engine::Vec2;

namespace {
// The ring's own ticks, apart from the buttons' clicks: moving it, bringing it up, going back.
constexpr const char* kMoveSound = "click_03.wav";
constexpr const char* kBackSound = "click_04.wav";
constexpr const char* kShowSound = "click_05.wav";

bool gKeyboardMode = false;

constexpr int kBehindEverything = -(1 << 30);

// World coordinates make entries comparable even when they sit under different parents.
Vec2 worldCentre(const engine::Node* n) {
    const engine::Size& s = n->getContentSize();
    return n->convertToWorldSpace(Vec2(s.width * 0.5f, s.height * 0.5f));
}

// Leaves m untouched when it returns false, so the caller's default stands.
bool isMoveKey(KeyCode k, FocusNavigator::Move& m) {
    switch (k) {
    case KeyCode::KEY_LEFT_ARROW:
    case KeyCode::KEY_DPAD_LEFT: m = FocusNavigator::Move::Left; return true;
    case KeyCode::KEY_RIGHT_ARROW:
    case KeyCode::KEY_DPAD_RIGHT: m = FocusNavigator::Move::Right; return true;
    case KeyCode::KEY_UP_ARROW:
    case KeyCode::KEY_DPAD_UP: m = FocusNavigator::Move::Up; return true;
    case KeyCode::KEY_DOWN_ARROW:
    case KeyCode::KEY_DPAD_DOWN: m = FocusNavigator::Move::Down; return true;
    case KeyCode::KEY_TAB: m = FocusNavigator::Move::Next; return true;
    default: return false;
    }
}
bool isPressKey(KeyCode k) {
    return k == KeyCode::KEY_ENTER || k == KeyCode::KEY_SPACE || k == KeyCode::KEY_GAMEPAD_A ||
           k == KeyCode::KEY_DPAD_CENTER;
}
}  // namespace

bool FocusNavigator::keyboardMode() { return gKeyboardMode; }
void FocusNavigator::setKeyboardMode(bool on) { gKeyboardMode = on; }

FocusNavigator* FocusNavigator::attachTo(engine::Node* owner, bool modal) {
    FocusNavigator* nav = engine::createAutoreleased<FocusNavigator>(modal);
    if (nav && owner) owner->addChild(nav, kBehindEverything);
    return nav;
}

bool FocusNavigator::init(bool modal) {
    if (!Node::init()) return false;
    modal_ = modal;
    setName("focus");
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode k, engine::Event* e) {
        if (keyDown(k)) e->stopPropagation();
    };
    keys->onKeyReleased = [this](KeyCode k, engine::Event* e) {
        if (keyUp(k)) e->stopPropagation();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // The ring has no parent until showRing() puts it on a button; the RefPtr keeps it alive
    // between buttons.
    ring_ = engine::DrawNode::create();
    return true;
}

// The ring is a child of the focused button, not of this node, so it would stay on screen if it
// were not removed here.
FocusNavigator::~FocusNavigator() {
    if (ring_) ring_->removeFromParent();
}

void FocusNavigator::onEnter() {
    Node::onEnter();
    // Watches touches without taking them: a finger puts the keyboard rings away.
    touchWatch_ = engine::EventListenerTouchOneByOne::create();
    touchWatch_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        gKeyboardMode = false;
        if (ring_) ring_->setVisible(false);
        return false;
    };
    // A fixed priority of -1000 puts this ahead of the scene's own touch listeners, so it hears a
    // touch even if a button or dialog swallows it. Such a listener is not tied to a node, hence
    // the removal in onExit().
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchWatch_, -1000);
    if (gKeyboardMode) showRing();
}

void FocusNavigator::onExit() {
    if (touchWatch_) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchWatch_);
    touchWatch_ = nullptr;
    Node::onExit();
}

void FocusNavigator::add(engine::MenuItem* item) {
    if (!item) return;
    engine::RefPtr<engine::MenuItem> keep(item);
    // Whether the item is enabled is checked at the moment of the press, since that can change
    // after it was added.
    add(item, [keep] {
        if (!keep->isEnabled()) return;
        keep->activate();
    });
}

// The order of the calls matters: Tab walks the entries in it, and current() falls back to the
// first usable one.
void FocusNavigator::add(engine::Node* node, std::function<void()> press, std::function<void()> focused) {
    if (!node) return;
    entries_.push_back({engine::RefPtr<engine::Node>(node), std::move(press), std::move(focused)});
}

// An entry can take the focus only if its node is running, is not a disabled menu item, and has no
// hidden node among itself and its ancestors.
bool FocusNavigator::usable(const Entry& e) const {
    const engine::Node* n = e.node.get();
    if (!n->isRunning()) return false;
    if (auto* item = dynamic_cast<const engine::MenuItem*>(n); item && !item->isEnabled()) return false;
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Returns the remembered entry while it is usable, otherwise the first usable one, or -1 if there
// is none. current_ is not changed by the fallback, so a button that was hidden for a while gets
// the focus back when it reappears.
int FocusNavigator::current() const {
    if (current_ >= 0 && current_ < static_cast<int>(entries_.size()) && usable(entries_[current_])) return current_;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (usable(entries_[i])) return static_cast<int>(i);
    return -1;
}

engine::Node* FocusNavigator::focused() const {
    int i = current();
    return i < 0 ? nullptr : entries_[i].node.get();
}

void FocusNavigator::focus(engine::Node* node) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].node.get() == node) setCurrent(static_cast<int>(i));
}

// The focused callback runs only when the index changes, and after current_ is stored. An entry
// that current() merely falls back to does not get the call.
void FocusNavigator::setCurrent(int index) {
    bool changed = index != current_;
    current_ = index;
    if (changed && index >= 0 && entries_[index].focused) entries_[index].focused();
    if (gKeyboardMode) showRing();
}

void FocusNavigator::showRing() {
    int i = current();
    if (i < 0 || !ring_) return;
    engine::Node* target = entries_[i].node.get();
    // The frame is redrawn only for a new target; on the same one the pulse goes on without
    // restarting.
    if (ring_->getParent() != target) {
        engine::RefPtr<engine::DrawNode> keep = ring_;
        ring_->removeFromParent();
        // Without this the old endless pulse would run on beside the new one started below.
        ring_->stopAllActions();
        const engine::Size& s = target->getContentSize();
        ring_->clear();
        ring_->setContentSize(s);
        ring_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        ring_->setPosition(s.width * 0.5f, s.height * 0.5f);
        ring_->setScale(1);
        // A gold frame with a dark edge: readable over the light panels and the dark backdrops.
        const float m = 6;
        // For a 200 by 80 button the gold box runs from (-6, -6) to (206, 86) and the dark one
        // from (-9, -9) to (209, 89).
        Vec2 box[4] = {{-m, -m}, {s.width + m, -m}, {s.width + m, s.height + m}, {-m, s.height + m}};
        Vec2 outer[4] = {{-m - 3, -m - 3},
                         {s.width + m + 3, -m - 3},
                         {s.width + m + 3, s.height + m + 3},
                         {-m - 3, s.height + m + 3}};
        ring_->drawPolygon(outer, 4, engine::Color4F(0, 0, 0, 0), 2, engine::Color4F(0.16f, 0.1f, 0.2f, 0.9f));
        ring_->drawPolygon(box, 4, engine::Color4F(0, 0, 0, 0), 3, engine::Color4F(1, 0.82f, 0.25f, 1));
        target->addChild(ring_, 1 << 20);
        ring_->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.4f, 1.05f), engine::ScaleTo::create(0.4f, 1.0f))));
    }
    ring_->setVisible(true);
}

void FocusNavigator::move(Move m) {
    int from = current();
    if (from < 0) return;
    if (m == Move::Next) {
        // Wraps around: from entry 2 of 3 it tries 0, 1, then 2 itself, so a lone usable entry
        // keeps the focus.
        for (size_t step = 1; step <= entries_.size(); ++step) {
            size_t i = (static_cast<size_t>(from) + step) % entries_.size();
            if (usable(entries_[i])) {
                MyAudioManager::getInstance()->playEffect(kMoveSound);
                setCurrent(static_cast<int>(i));
                return;
            }
        }
        return;
    }
    Vec2 dir = m == Move::Left ? Vec2(-1, 0) : m == Move::Right ? Vec2(1, 0) : m == Move::Up ? Vec2(0, 1) : Vec2(0, -1);
    Vec2 at = worldCentre(entries_[from].node.get());
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (static_cast<int>(i) == from || !usable(entries_[i])) continue;
        Vec2 v = worldCentre(entries_[i].node.get()) - at;
        // along is the distance in the pressed direction, and across the sideways offset. Entries
        // less than 1 ahead, level or behind, are skipped. Pressing Right, a button at (100, 0)
        // scores 100 and one at (60, 40) scores 60 + 2 * 40 = 140, so the first wins; on a tie the
        // entry added earlier stays.
        float along = v.x * dir.x + v.y * dir.y;
        if (along < 1) continue;
        float across = std::fabs(v.x * dir.y - v.y * dir.x);
        // Straight ahead wins over nearer buttons far to the side.
        float score = along + across * 2;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    if (best >= 0) {
        MyAudioManager::getInstance()->playEffect(kMoveSound);
        setCurrent(best);
    }
}

void FocusNavigator::press() {
    int i = current();
    if (i < 0 || !entries_[i].press) return;
    // A copy, because the callback may also add entries, and a growing vector would move the
    // function while it runs.
    auto run = entries_[i].press;  // may remove this navigator
    engine::RefPtr<FocusNavigator> keep(this);
    run();
}

void FocusNavigator::back() {
    if (!back_) return;
    MyAudioManager::getInstance()->playEffect(kBackSound);
    auto run = back_;
    engine::RefPtr<FocusNavigator> keep(this);
    run();
}

bool FocusNavigator::keyDown(KeyCode key) {
    KeyBindings::noteKey(key);  // the prompts follow the device in hand
    Move m = Move::Next;
    const bool isBack = key == KeyCode::KEY_ESCAPE || key == KeyCode::KEY_BACKSPACE || key == KeyCode::KEY_GAMEPAD_B ||
                        std::find(extraBack_.begin(), extraBack_.end(), key) != extraBack_.end();
    const bool moves = isMoveKey(key, m), presses = isPressKey(key);
    // A key with no use here is swallowed by a modal navigator but not recorded, so its release
    // passes on. A back key counts as unused while no back action is set.
    if (!moves && !presses && !(isBack && back_)) return modal_;
    // A held key that repeats is stored once, so a single release clears it.
    if (std::find(seen_.begin(), seen_.end(), key) == seen_.end()) seen_.push_back(key);
    if (isBack) return true;  // goes back when the key comes up (see keyUp)
    engine::RefPtr<FocusNavigator> keep(this);
    if (!gKeyboardMode) {
        gKeyboardMode = true;
        showRing();
        MyAudioManager::getInstance()->playEffect(kShowSound);
        // The first arrow only shows where the focus is; a press key presses at once.
        if (moves) return true;
    }
    if (moves) move(m);
    else press();
    return true;
}

bool FocusNavigator::keyUp(KeyCode key) {
    auto it = std::find(seen_.begin(), seen_.end(), key);
    if (it == seen_.end()) return false;  // its press went elsewhere
    // Forgotten before back() runs, because that may destroy this navigator; nothing after the
    // call touches a member.
    seen_.erase(it);
    const bool isBack = key == KeyCode::KEY_ESCAPE || key == KeyCode::KEY_BACKSPACE || key == KeyCode::KEY_GAMEPAD_B ||
                        std::find(extraBack_.begin(), extraBack_.end(), key) != extraBack_.end();
    if (isBack && back_) {
        // Set first, so that a screen opened by the back action finds keyboard mode on when its
        // navigator enters.
        gKeyboardMode = true;
        back();
    }
    return true;
}
