/*
 * Turns one touch into either a press on a level or a swipe of the page. began takes a touch that
 * lands on a visible button and that the page view, if there is one, accepts too; moved and ended
 * hand the same touch on to that view. tracking_ marks a touch in progress and swiped_ that it
 * strayed, so a lifted finger ends in ENDED or CANCELED for the handler.
 */
#include "game/menus/LevelButton.h"

#include "engine/core/Director.h"
#include "engine/event/Touch.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/PageView.h"

LevelButton* LevelButton::create(const std::string& frame, engine::PageView* pages) {
    return engine::createAutoreleased<LevelButton>(frame, pages);
}

bool LevelButton::init(const std::string& frame, engine::PageView* pages) {
    // A missing frame leaves the button blank but still working.
    if (!initWithSpriteFrameName(frame) && !Sprite::init()) return false;
    pages_ = pages;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return began(t); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { moved(t); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { ended(t); };
    // A cancelled touch ends the tracking without a word to the handler, unlike a swipe, which
    // reports CANCELED.
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
        tracking_ = false;
        if (pages_) pages_->handleTouchCancelled(t);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool LevelButton::contains(const engine::Vec2& world) const {
    const engine::Size& s = getContentSize();
    return engine::Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world));
}

bool LevelButton::began(engine::Touch* touch) {
    // isVisible() speaks for one node alone, so the ancestors are checked too: a button on a
    // hidden panel must not react.
    for (const engine::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (tracking_ || !contains(touch->getLocation())) return false;
    // A button scrolled out of the page view's window cannot be touched.
    if (pages_ && !pages_->handleTouchBegan(touch)) return false;
    tracking_ = true;
    swiped_ = false;
    start_ = touch->getLocation();
    if (handler_) handler_(this, TouchType::BEGAN);
    return true;
}

void LevelButton::moved(engine::Touch* touch) {
    if (!tracking_) return;
    if (pages_) pages_->handleTouchMoved(touch);
    engine::Vec2 d = touch->getLocation() - start_;
    // Squares are compared, so no root is needed: 9 right and 9 up gives 162, over 144, and is a
    // swipe. Coming back does not undo it.
    if (d.x * d.x + d.y * d.y > kSlop * kSlop) swiped_ = true;
}

void LevelButton::ended(engine::Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    engine::RefPtr<LevelButton> keep(this);  // the handler may close the panel
    if (pages_) pages_->handleTouchEnded(touch);
    if (swiped_ || !contains(touch->getLocation())) {
        if (handler_) handler_(this, TouchType::CANCELED);
        return;
    }
    fire();
}

void LevelButton::fire() {
    if (handler_) handler_(this, TouchType::ENDED);
}
