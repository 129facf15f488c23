// The HUD's controls: the two-halves touch model, the keys and gamepad buttons that press the same
// controls, and the press/release entry points of scripted play.
#include <algorithm>

#include "engine/event/Touch.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/LevelServices.h"
#include "game/core/VisibleRect.h"
#include "game/data/GameSettings.h"
#include "game/data/KeyBindings.h"
#include "game/ui/HudLayer.h"
#include "game/ui/TouchLayout.h"

using engine::KeyCode;
using engine::Touch;

namespace {
float halfWidth() { return VisibleRect::getVisibleRect().size.width / 2; }
float distance2(const engine::Sprite* s, const engine::Vec2& p) {
    const float dx = s->getPositionX() - p.x, dy = s->getPositionY() - p.y;
    return dx * dx + dy * dy;
}
float halfWidthOf(const engine::Sprite* s) { return s ? s->getContentSize().width * s->getScaleX() / 2 : 0; }
}  // namespace

bool HudLayer::isLit(const engine::Sprite* s) const { return s && s->getOpacity() != releasedOpacity_; }

void HudLayer::light(engine::Sprite* s, bool on) const {
    if (s) s->setOpacity(on ? pressedOpacity_ : releasedOpacity_);
}

Hero* HudLayer::hero() const { return delegate ? delegate->getMyHero() : nullptr; }

void HudLayer::report(Control c, bool pressed) {
    if (onControl) onControl(c, pressed);
}

engine::Sprite* HudLayer::spriteOf(Control c) const {
    switch (c) {
    case Control::Left: return leftArrow;
    case Control::Right: return rightArrow;
    case Control::Jump: return jumpButton;
    case Control::Attack: return attackButton;
    default: return nullptr;
    }
}

bool HudLayer::isPressed(Control c) const { return isLit(spriteOf(c)); }

void HudLayer::applyTouchLayout(const GameSettings& settings) {
    engine::Sprite* buttons[GameSettings::kTouchButtonCount] = {leftArrow, rightArrow, jumpButton, attackButton};
    const engine::Rect visible(engine::Vec2(0, 0), VisibleRect::getVisibleRect().size);
    engine::Size sizes[GameSettings::kTouchButtonCount];
    for (int b = 0; b < GameSettings::kTouchButtonCount; ++b)
        if (buttons[b]) sizes[b] = buttons[b]->getContentSize() * fit_;
    layoutMoved_ = false;
    for (int b = 0; b < GameSettings::kTouchButtonCount; ++b) {
        engine::Sprite* s = buttons[b];
        if (!s) continue;
        const GameSettings::TouchPlace& place = settings.touch[b];
        // Measured from the HUD's own place each time, so applying a layout again moves nothing.
        s->setPosition(
            TouchLayout::placeOf(b, TouchLayout::homeOf(b, sizes, visible.size, fit_), sizes[b], place, visible));
        s->setScale(TouchLayout::scaleOf(place) * fit_);
        if (!(place == GameSettings::TouchPlace{})) layoutMoved_ = true;
    }
    releasedOpacity_ =
        TouchLayout::releasedOpacity(settings.touchOpacity * TouchLayout::phoneOpacityPercent(visible.size) / 100);
    pressedOpacity_ = TouchLayout::pressedOpacity(settings.touchOpacity);
    for (engine::Sprite* s : buttons)
        if (s) s->setOpacity(releasedOpacity_);
}

// ---- touches -----------------------------------------------------------------------------------------

// A finger that came down on the rewind button is the practice rewind's, wherever it slides:
// none of the controls take it.
bool HudLayer::isRewindFinger(const Touch* t) const {
    return rewindButton && rewindButton->isVisible() &&
           rewindButton->getBoundingBox().containsPoint(convertToNodeSpace(t->getStartLocation()));
}

void HudLayer::dealWithTouchBeginAndMove(const std::vector<Touch*>& touches) {
    const float half = halfWidth();
    for (Touch* t : touches) {
        if (isRewindFinger(t)) continue;
        if (t->getLocation().x < half) {
            if (!directionTouch && t != actionTouch.get()) directionTouch = t;
        } else {
            if (!actionTouch && t != directionTouch.get()) actionTouch = t;
        }
    }
    if (directionTouch) {
        const float x = directionTouch->getLocation().x;
        if (x < half) {
            // The middle of the 60-point gap between the arrows splits left from right; moved
            // arrows take the finger nearer to them.
            if (layoutMoved_ ? distance2(leftArrow, directionTouch->getLocation()) <
                                   distance2(rightArrow, directionTouch->getLocation())
                             : x < leftArrow->getPositionX() + halfWidthOf(leftArrow) + 30 * leftArrow->getScaleX())
                goLeft();
            else goRight();
        } else {
            directionTouchEnd();  // slid into the right half: stop, but keep the finger
        }
    }
    if (actionTouch) {
        const float x = actionTouch->getLocation().x;
        if (x > half) {
            if (layoutMoved_ ? distance2(jumpButton, actionTouch->getLocation()) <=
                                   distance2(attackButton, actionTouch->getLocation())
                             : x > jumpButton->getPositionX() - halfWidthOf(jumpButton) - 30 * jumpButton->getScaleX())
                jump();
            else attack();
        } else {
            actionTouchEnd();
        }
    }
}

void HudLayer::dealWithTouchEnd(const std::vector<Touch*>& touches) {
    const float half = halfWidth();
    bool endDirection = false, endAction = false;
    for (Touch* t : touches) {
        if (isRewindFinger(t)) continue;
        // A finger lifting on a half releases that half's control, whichever finger held it.
        if (t->getLocation().x < half) {
            if (directionTouch) endDirection = true;
        } else {
            if (actionTouch) endAction = true;
        }
        // A held finger that ends is forgotten wherever it lifts, so no ended touch is kept.
        if (t == directionTouch.get()) endDirection = true;
        if (t == actionTouch.get()) endAction = true;
    }
    if (endDirection) {
        directionTouchEnd();
        directionTouch = nullptr;
    }
    if (endAction) {
        actionTouchEnd();
        actionTouch = nullptr;
    }
}

// ---- presses and releases -------------------------------------------------------------------------------

void HudLayer::goLeft() {
    Hero* h = hero();
    if ((h && h->isShakingLock) || !leftArrow || isLit(leftArrow)) return;
    light(leftArrow, true);
    light(rightArrow, false);
    if (h) {
        h->isMoveLeft = true;
        h->isMoveRight = false;
    }
    report(Control::Left, true);
}

void HudLayer::goRight() {
    Hero* h = hero();
    if ((h && h->isShakingLock) || !rightArrow || isLit(rightArrow)) return;
    light(leftArrow, false);
    light(rightArrow, true);
    if (h) {
        h->isMoveLeft = false;
        h->isMoveRight = true;
    }
    report(Control::Right, true);
}

void HudLayer::jump() {
    Hero* h = hero();
    if ((h && h->isShakingLock) || !jumpButton || isLit(jumpButton)) return;
    light(jumpButton, true);
    light(attackButton, false);
    if (h) h->jump();
    report(Control::Jump, true);
}

void HudLayer::attack() {
    Hero* h = hero();
    if ((h && h->isShakingLock) || !attackButton || isLit(attackButton)) return;
    light(attackButton, true);
    light(jumpButton, false);  // the jump stays held for the hero: only its look goes
    if (h && !h->isShakingLock) h->attack();
    report(Control::Attack, true);
}

void HudLayer::directionTouchEnd() {
    if (isLit(leftArrow)) releaseControl(Control::Left);
    else if (isLit(rightArrow)) releaseControl(Control::Right);
}

void HudLayer::actionTouchEnd() {
    if (isLit(attackButton)) releaseControl(Control::Attack);
    else if (isLit(jumpButton)) releaseControl(Control::Jump);
}

void HudLayer::pressControl(Control c) {
    switch (c) {
    case Control::Left: goLeft(); break;
    case Control::Right: goRight(); break;
    case Control::Jump: jump(); break;
    case Control::Attack: attack(); break;
    case Control::Pause: firePause(); break;
    }
}

void HudLayer::releaseControl(Control c) {
    engine::Sprite* s = spriteOf(c);
    if (!isLit(s)) return;  // only a lit control can be released (pause fires on its press)
    light(s, false);
    Hero* h = hero();
    if (h) {
        if (c == Control::Left) h->isMoveLeft = false;
        if (c == Control::Right) h->isMoveRight = false;
        if (c == Control::Jump) h->isJumpHeld = false;
        // An attack is a single command: its release sends nothing to the hero.
    }
    report(c, false);
}

void HudLayer::letGoOfEverything() {
    heldDirectionKeys_.clear();
    heldActionKeys_.clear();
    heldPauseKeys_.clear();
    for (Control c : {Control::Left, Control::Right, Control::Jump, Control::Attack}) releaseControl(c);
    directionTouch = nullptr;
    actionTouch = nullptr;
}

void HudLayer::firePause() {
    MyAudioManager::getInstance()->playEffect("click_02.wav");
    report(Control::Pause, true);
    if (delegate) delegate->showPauseDialog();
}

// ---- keys and gamepad ----------------------------------------------------------------------------------

bool HudLayer::controlForKey(KeyCode key, Control& out) {
    const int c = KeyBindings::controlFor(key, GameSettings::current());
    if (c < 0) return false;
    out = static_cast<Control>(c);
    return true;
}

bool HudLayer::keyEvent(KeyCode key, bool down) {
    if (down) KeyBindings::noteKey(key);
    Control c;
    if (!controlForKey(key, c)) return false;
    std::vector<KeyCode>& held = c == Control::Left || c == Control::Right ? heldDirectionKeys_
                                 : c == Control::Pause                     ? heldPauseKeys_
                                                                           : heldActionKeys_;
    auto it = std::find(held.begin(), held.end(), key);
    if (down) {
        if (it != held.end()) return true;  // already down (a repeat)
        // While the pause overlay is up the controls under it cannot be reached, as with a finger.
        if (delegate && delegate->isPaused()) return true;
        held.push_back(key);
        if (c == Control::Pause) {
            if (pauseItem) pauseItem->selected();  // lit while the key is down, like a held finger
            firePause();
        } else {
            pressControl(c);
        }
        return true;
    }
    if (it == held.end()) return true;  // went down before this HUD existed
    held.erase(it);
    if (c == Control::Pause) {
        if (pauseItem && held.empty()) pauseItem->unselected();
        return true;
    }
    // Two keys for the same control (Left arrow and A): the control stays down until both are up.
    for (KeyCode k : held) {
        Control o;
        if (controlForKey(k, o) && o == c) return true;
    }
    if ((c == Control::Left || c == Control::Right) && !held.empty()) {
        // Holding both directions and letting one go steers with the other.
        Control other;
        controlForKey(held.back(), other);
        pressControl(other);
        return true;
    }
    // An action key lets go of its own button only; it never fires the other one again.
    releaseControl(c);
    return true;
}
