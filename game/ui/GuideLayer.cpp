/*
 * Dims the screen around one spot and moves a hand and a caption from control to control until the
 * tutorial ends. A subclass calls initGuide with its style to build the nodes and the touch
 * listener; then showButtonsInfo queues timed calls to nextStep, or the owner calls nextStep
 * itself. Both ways share count: a step raises it, moves the spotlight and picks the caption for
 * the new number. The call after the last step runs markFinished and removes the overlay from its
 * parent.
 */
#include "game/ui/GuideLayer.h"

#include <cmath>

#include "engine/action/Blink.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/core/VisibleRect.h"
#include "game/data/TextFactory.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

namespace {
// One switch for the whole process; this class just stores it, so an owner has to ask isEnabled()
// before it shows a guide.
bool gEnabled = true;
}

void GuideLayer::setEnabled(bool enabled) { gEnabled = enabled; }
bool GuideLayer::isEnabled() { return gEnabled; }

bool GuideLayer::initGuide(const Style& style) {
    if (!Node::init()) return false;
    style_ = style;
    const engine::Rect v = VisibleRect::getVisibleRect();

    spotlight = UiKit::sprite("clip2.png");
    spotlight->setPosition(v.getMidX(), v.getMidY());
    spotlight->setScale(style.spotlightScale);
    clip = engine::ClippingNode::create(spotlight);
    clip->setAlphaThreshold(0.05f);
    // The inverted stencil lets the dark layer draw where the spotlight picture's alpha is at most
    // 0.05, so the picture's opaque part becomes the hole.
    clip->setInverted(true);
    addChild(clip, 1000, kClipTag);
    auto* dark =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, style.darkness), v.size.width * 2, v.size.height * 2);
    dark->setPosition(v.origin.x - v.size.width * 0.5f, v.origin.y - v.size.height * 0.5f);
    clip->addChild(dark);

    hand = UiKit::sprite("head2.png");
    hand->setAnchorPoint(Vec2(0, 1));
    hand->setScale(0.8f);
    hand->setPosition(spotlight->getPosition());
    addChild(hand, 1001);
    if (style.blinkingHand) hand->runAction(engine::RepeatForever::create(engine::Blink::create(1, 1)));

    caption = engine::Label::createWithTTF(TextFactory::getInstance()->getText(style.firstCaption), UiKit::kFont, 50,
                                           800, engine::TextHAlignment::CENTER);
    if (!caption) caption = UiKit::label("", 50);
    caption->setPosition(v.size.width * 0.5f, v.size.height * style.captionY);
    caption->setName("caption");
    // On its own dark plate, so it reads over whatever is dimmed below (the shop's cards).
    captionPlate = UiKit::sprite("empty.png");
    captionPlate->setColor(engine::Color3B(16, 20, 34));
    captionPlate->setOpacity(220);
    addChild(captionPlate, 1002);
    addChild(caption, 1002);
    placeCaption();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return claimsTouch(t->getLocation()); };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool GuideLayer::claimsTouch(const Vec2&) const { return true; }

void GuideLayer::showButtonsInfo(const std::vector<Vec2>& points) {
    points_ = points;
    // With no points nothing is queued; size() - 1 below would wrap around.
    if (points_.empty()) return;
    // Each step takes the point of the step it becomes, so the points are visited in order however
    // the waits line up.
    for (size_t i = 0; i < points_.size(); ++i)
        runAction(engine::Sequence::create(engine::DelayTime::create(style_.waitStep * static_cast<float>(i)),
                                           engine::CallFunc::create([this] {
                                               // count is read when the timer fires, before
                                               // nextStep raises it: at count 0 this takes
                                               // points_[0] and the step becomes 1. A count past
                                               // the end falls back to the last point.
                                               size_t at = static_cast<size_t>(count);
                                               nextStep(points_[at < points_.size() ? at : points_.size() - 1]);
                                           })));
    runAction(engine::Sequence::create(engine::DelayTime::create(style_.finalWait), engine::CallFunc::create([this] {
                                           nextStep(points_[points_.size() > 1 ? 1 : 0]);
                                       })));
}

void GuideLayer::nextStep(const Vec2& point) {
    setVisible(true);
    if (count < style_.steps) {
        ++count;
        updateTouchPoint(point);
        return;
    }
    // The flag is set first, because leaving the parent may destroy this object.
    markFinished();
    removeFromParent();
}

void GuideLayer::updateTouchPoint(const Vec2& point) {
    currentPoint = point;
    // Points arrive in world space. clip stays at the overlay's origin, so one local point serves
    // both the spotlight and the hand.
    const Vec2 local = convertToNodeSpace(point);
    spotlight->setPosition(local);
    hand->setPosition(local);
    updateTextLabel();
}

void GuideLayer::updateTextLabel() {
    caption->setString(TextFactory::getInstance()->getText(style_.keyPrefix + std::to_string(count)));
    placeCaption();
}

void GuideLayer::placeCaption() {
    // The caption keeps to the half of the screen the spotlight is not in (the hand hangs below
    // the spot), so it never covers what it explains.
    const engine::Rect v = VisibleRect::getVisibleRect();
    const float spotY = spotlight->getPositionY();
    float y = v.size.height * style_.captionY;
    const float half = caption->getContentSize().height * 0.5f + 20;
    const float spotReach = spotlight->getBoundingBox().size.height * 0.5f + 100;
    // Example with a visible area 640 high from 0, captionY 0.4, a caption 50 high and a spot 100
    // high: y is 256, half 45 and spotReach 150. A spot at 80 is 176 away, less than 195, and in
    // the lower half, so the caption moves to 640 - 40 - 45 = 555.
    if (std::abs(spotY - y) < half + spotReach)
        y = spotY < v.getMidY() ? v.getMaxY() - 40 - half : v.getMinY() + 40 + half;
    caption->setPosition(v.getMidX(), y);
    const engine::Size cs = caption->getContentSize();
    const engine::Size es = captionPlate->getContentSize();
    // Leaves 24 points on either side of the text and 12 above and below; an empty picture has no
    // size to divide by.
    if (es.width > 0 && es.height > 0) captionPlate->setScale((cs.width + 48) / es.width, (cs.height + 24) / es.height);
    captionPlate->setPosition(caption->getPosition());
    captionPlate->setVisible(!caption->getString().empty());
}
