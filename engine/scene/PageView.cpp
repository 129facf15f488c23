/*
 * Builds a clipper holding one container node, lays the pages side by side inside it, and shows a
 * page by moving the container left by a multiple of the view's width. Setting the index jumps
 * there, while scrollToPage records a start and an end that update eases between. A touch stops
 * that slide and drags the container directly, then its release or cancellation starts a new slide
 * through scrollToPage. Listeners are told from changePage, which both ways of turning go through.
 */
#include "engine/scene/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/EventDispatcher.h"

namespace engine {

namespace {
// A slide takes this long whatever its distance.
constexpr float kScrollSeconds = 0.25f;
}

PageView* PageView::create() { return createAutoreleased<PageView>(); }

bool PageView::init() {
    stencil_ = DrawNode::create();
    clipper_ = ClippingNode::create(stencil_);
    addChild(clipper_);
    container_ = Node::create();
    clipper_->addChild(container_);
    scheduleUpdate();

    auto* listener = EventListenerTouchOneByOne::createSwallowingFor(this);
    if (eventDispatcher_) eventDispatcher_->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void PageView::setContentSize(const Size& s) {
    // The base call comes first because layoutPages and the scroll position both read
    // contentSize_. The old offset was a multiple of the old width, so the current page is then
    // placed again, which also ends a slide in progress.
    Node::setContentSize(s);
    stencil_->clear();
    stencil_->drawSolidRect(Vec2(), Vec2(s.width, s.height), Color4F(1, 1, 1, 1));
    layoutPages();
    setCurrentPageIndex(current_);
}

void PageView::setClippingEnabled(bool on) {
    clipping_ = on;
    clipper_->setStencil(on ? stencil_ : nullptr);
}

void PageView::setCustomScrollThreshold(float points) {
    customThreshold_ = std::max(0.0f, points);
    usingCustomThreshold_ = true;
}

float PageView::getTurnThreshold() const { return usingCustomThreshold_ ? customThreshold_ : contentSize_.width / 2; }

void PageView::addPage(Node* page) { insertPage(page, pages_.size()); }

void PageView::insertPage(Node* page, size_t index) {
    // A page that already has a parent is ignored, so it must be removed from there first.
    if (!page || page->getParent()) return;
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), page);
    container_->addChild(page);
    layoutPages();
}

void PageView::removePage(Node* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    container_->removeChild(page);
    pages_.erase(it);
    layoutPages();
    if (current_ >= pages_.size() && !pages_.empty()) changePage(pages_.size() - 1);
    setCurrentPageIndex(current_);
}

void PageView::removeAllPages() {
    for (auto& p : pages_) container_->removeChild(p);
    // The index is reset directly, so listeners hear no TURNING here.
    pages_.clear();
    current_ = 0;
    setScrollX(0);
}

// Page i's bottom-left corner at (i × width, 0) in the container.
void PageView::layoutPages() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node* p = pages_[i];
        // Cancels the page's own anchor offset: with width 320, page 1 sized 320 by 480 and
        // anchored at its centre goes to (480, 240), leaving its corner at (320, 0).
        Vec2 anchor = p->isIgnoreAnchorPointForPosition() ? Vec2() : p->getAnchorPointInPoints();
        p->setPosition(Vec2(static_cast<float>(i) * contentSize_.width, 0) + anchor);
    }
}

void PageView::setScrollX(float x) { container_->setPosition(x, 0); }

void PageView::changePage(size_t index) {
    if (index == current_) return;
    // Stored before the listeners run, so they read the new index from the view.
    current_ = index;
    // Copy: a listener may add listeners.
    auto listeners = listeners_;
    // Keeps the view alive until the loop ends, even if a listener drops the last other reference
    // to it.
    RefPtr<PageView> hold(this);
    for (auto& cb : listeners) cb(this, EventType::TURNING);
}

void PageView::scrollToPage(size_t index) {
    if (pages_.empty()) return;
    index = std::min(index, pages_.size() - 1);
    // Starting from the container's present position lets a new slide take over from a drag or an
    // unfinished slide without a jump. TURNING goes out as the slide begins, not when it arrives.
    scrollFrom_ = container_->getPositionX();
    scrollTo_ = -static_cast<float>(index) * contentSize_.width;
    scrollTime_ = 0;
    scrolling_ = true;
    changePage(index);
}

void PageView::setCurrentPageIndex(size_t index) {
    if (pages_.empty()) return;
    index = std::min(index, pages_.size() - 1);
    // Otherwise update would carry on with the old slide and move the container away again.
    scrolling_ = false;
    setScrollX(-static_cast<float>(index) * contentSize_.width);
    changePage(index);
}

void PageView::update(float dt) {
    if (!scrolling_ || dragging_) return;
    scrollTime_ += dt;
    float t = std::min(1.0f, scrollTime_ / kScrollSeconds);
    // Halfway through the time, t = 0.5 gives 0.75, so a slide from 0 to -320 is already at -240.
    float eased = 1 - (1 - t) * (1 - t);  // decelerating
    setScrollX(scrollFrom_ + (scrollTo_ - scrollFrom_) * eased);
    if (t >= 1) scrolling_ = false;
}

bool PageView::hitTest(const Vec2& world) const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool PageView::handleTouchBegan(Touch* touch) {
    // Refusing while dragging_ is set keeps a second finger from restarting the drag.
    if (dragging_ || pages_.empty() || !hitTest(touch->getLocation())) return false;
    dragging_ = true;
    scrolling_ = false;
    dragStartX_ = convertToNodeSpace(touch->getLocation()).x;
    containerStartX_ = container_->getPositionX();
    return true;
}

void PageView::handleTouchMoved(Touch* touch) {
    if (!dragging_) return;
    // Measured in the view's own space, so a scaled view still tracks the finger.
    float dx = convertToNodeSpace(touch->getLocation()).x - dragStartX_;
    // Past the first and last pages the view follows the finger at half speed.
    float x = containerStartX_ + dx;
    // With 3 pages of width 320 the limit is -640: a wanted x of -700 becomes -670, and 100
    // becomes 50.
    float minX = -static_cast<float>(pages_.size() - 1) * contentSize_.width;
    if (x > 0) x /= 2;
    if (x < minX) x = minX + (x - minX) / 2;
    setScrollX(x);
}

void PageView::handleTouchEnded(Touch* touch) {
    if (!dragging_) return;
    handleTouchMoved(touch);
    dragging_ = false;
    // Uses the finger's full travel, not the halved container movement. At width 320 the default
    // threshold is 160: -161 turns to the next page, while exactly -160 slides back.
    float dx = convertToNodeSpace(touch->getLocation()).x - dragStartX_;
    size_t target = current_;
    float threshold = getTurnThreshold();
    if (dx < -threshold && current_ + 1 < pages_.size()) target = current_ + 1;
    else if (dx > threshold && current_ > 0) target = current_ - 1;
    scrollToPage(target);
}

void PageView::handleTouchCancelled(Touch* touch) {
    if (!dragging_) return;
    dragging_ = false;
    scrollToPage(current_);
}

}  // namespace engine
