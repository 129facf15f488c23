// PageView: horizontal pages the size of the view, swiped one at a time. A release turns to the
// neighbouring page when the finger travelled farther than the turn threshold (half the view's
// width, or a custom distance in points), otherwise the view slides back. Listeners hear TURNING
// each time the current page changes (by a swipe or scrollToPage). Pages outside the view are
// clipped away.
//
// Touches come from a one-by-one listener at the page view's place in the scene graph, so nodes in
// front of it that claim a touch (a Menu on a page) keep it; the handle* methods let such a
// node hand touches on.
#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode;
class DrawNode;
class EventListenerTouchOneByOne;
class Touch;

class PageView : public Node {
public:
    enum class EventType { TURNING };
    using Callback = std::function<void(PageView*, EventType)>;

    static PageView* create();
    bool init() override;

    void addPage(Node* page);
    void insertPage(Node* page, size_t index);
    void removePage(Node* page);
    void removeAllPages();
    size_t getPageCount() const { return pages_.size(); }
    Node* getPage(size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }

    size_t getCurrentPageIndex() const { return current_; }
    // Slides to the page (a quarter of a second); out-of-range indexes are clamped.
    void scrollToPage(size_t index);
    // Shows the page at once.
    void setCurrentPageIndex(size_t index);

    void setCustomScrollThreshold(float points);
    float getCustomScrollThreshold() const { return customThreshold_; }
    void setUsingCustomScrollThreshold(bool on) { usingCustomThreshold_ = on; }
    bool isUsingCustomScrollThreshold() const { return usingCustomThreshold_; }
    // The distance a swipe must exceed to turn the page.
    float getTurnThreshold() const;

    void addEventListener(const Callback& cb) { listeners_.push_back(cb); }

    void setClippingEnabled(bool on);
    bool isClippingEnabled() const { return clipping_; }

    void setContentSize(const Size& s) override;
    void update(float dt) override;

    // Touch handling, also for nodes that forward touches they claimed.
    bool handleTouchBegan(Touch* touch);
    void handleTouchMoved(Touch* touch);
    void handleTouchEnded(Touch* touch);
    void handleTouchCancelled(Touch* touch);

private:
    void layoutPages();
    void setScrollX(float x);  // the pages' container position
    void changePage(size_t index);
    bool hitTest(const Vec2& world) const;

    std::vector<RefPtr<Node>> pages_;
    ClippingNode* clipper_ = nullptr;  // child
    DrawNode* stencil_ = nullptr;      // the clipper's
    Node* container_ = nullptr;        // child of the clipper; holds the pages
    std::vector<Callback> listeners_;
    size_t current_ = 0;
    float customThreshold_ = 0;
    bool usingCustomThreshold_ = false;
    bool clipping_ = true;

    bool dragging_ = false;
    float dragStartX_ = 0, containerStartX_ = 0;
    bool scrolling_ = false;
    float scrollFrom_ = 0, scrollTo_ = 0, scrollTime_ = 0;
};

}  // namespace engine
