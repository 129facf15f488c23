/*
 * Turns frame size, design size and policy into a scale and a viewport, and turns queued input
 * into events. The setters store their values and call update(), whose scale and viewport the
 * coordinate conversions then read. Touches and keys wait in queue_ until dispatchQueuedInput
 * hands them out in arrival order. That call alone changes touches_, so a queued touch does not
 * count as down until it has been dispatched.
 */
#include "engine/core/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/memory/KeptGlobals.h"
#include "engine/scene/EventDispatcher.h"

namespace engine {

GLView* GLView::create(const std::string& name) { return createAutoreleased<GLView>(name); }

bool GLView::init(const std::string& name) {
    name_ = name;
    update();
    return true;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    keepDesignOnResize_ = false;
    update();
}

void GLView::resizeFrame(float width, float height) {
    frameSize_ = Size(width, height);
    keepDesignOnResize_ = true;
    update();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A zero design size would make update() divide by zero, so such a request leaves the previous
    // size and policy in force.
    if (width <= 0 || height <= 0) return;
    requestedDesignSize_ = Size(width, height);
    policy_ = policy;
    keepDesignOnResize_ = false;
    update();
}

void GLView::update() {
    // With an empty frame the last scale and viewport stay, which keeps zero scales out of the
    // divisions in the conversions.
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return;
    if (keepDesignOnResize_) {
        // Keep designSize_ as the policy last made it; fit it into the frame.
        float s = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
        scaleX_ = scaleY_ = s;
    } else {
        // Starts from the requested size because the FIXED policies overwrite designSize_; reusing
        // their result would carry one frame's aspect ratio into the next.
        designSize_ = requestedDesignSize_;
        scaleX_ = frameSize_.width / designSize_.width;
        scaleY_ = frameSize_.height / designSize_.height;
        switch (policy_) {
        case ResolutionPolicy::EXACT_FIT: break;
        // For a 480x320 design in a 960x720 frame the scales are 2 and 2.25; 2.25 wins and the
        // viewport is 1080 wide, starting at x = -60.
        case ResolutionPolicy::NO_BORDER: scaleX_ = scaleY_ = std::max(scaleX_, scaleY_); break;
        // The same sizes take scale 2 here, leaving bars of 40 pixels above and below.
        case ResolutionPolicy::SHOW_ALL: scaleX_ = scaleY_ = std::min(scaleX_, scaleY_); break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_;
            designSize_.width = std::ceil(frameSize_.width / scaleX_);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY_ = scaleX_;
            designSize_.height = std::ceil(frameSize_.height / scaleY_);
            break;
        }
    }
    float vw = designSize_.width * scaleX_, vh = designSize_.height * scaleY_;
    viewport_ = Rect((frameSize_.width - vw) / 2, (frameSize_.height - vh) / 2, vw, vh);
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER && !keepDesignOnResize_)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER && !keepDesignOnResize_) {
        Size v = getVisibleSize();
        // Half of the cropped part lies on each side: 480 design points with 426.7 visible put the
        // left edge at 26.7.
        return Vec2((designSize_.width - v.width) / 2, (designSize_.height - v.height) / 2);
    }
    return Vec2();
}

Vec2 GLView::convertFramePointToDesign(float px, float py) const {
    // Subtracting py from the frame height flips the y axis before the viewport offset comes off.
    return Vec2((px - viewport_.origin.x) / scaleX_, (frameSize_.height - py - viewport_.origin.y) / scaleY_);
}

namespace {
IRONLEAP_KEPT void (*gArrivalHook)(const GLView::QueuedInput&) = nullptr;
}  // namespace

void GLView::setArrivalHook(void (*hook)(const QueuedInput&)) { gArrivalHook = hook; }

void GLView::queueTouch(TouchPhase phase, int id, const Vec2& designPoint) {
    queue_.push_back(QueuedInput{false, phase, id, designPoint, KeyCode::KEY_NONE, false});
    if (gArrivalHook) gArrivalHook(queue_.back());
}

void GLView::queueTouchInFrame(TouchPhase phase, int id, float px, float py) {
    queueTouch(phase, id, convertFramePointToDesign(px, py));
}

void GLView::queueKey(KeyCode code, bool pressed) {
    queue_.push_back(QueuedInput{true, TouchPhase::BEGAN, 0, Vec2(), code, pressed});
    if (gArrivalHook) gArrivalHook(queue_.back());
}

void GLView::queueCancelAllTouches() {
    // Only queues the cancels; the touches stay in touches_ until the next dispatch removes them.
    for (auto& [id, touch] : touches_) queueTouch(TouchPhase::CANCELLED, id, touch->getLocation());
}

void GLView::dispatchQueuedInput(EventDispatcher* dispatcher) {
    // Swap first: a listener may queue more input (it waits for the next frame).
    std::vector<QueuedInput> batch;
    batch.swap(queue_);
    dispatching_ = true;
    for (const QueuedInput& in : batch) {
        // Runs before the phase checks, so the observer also hears of inputs that are then
        // dropped.
        if (inputObserver_) inputObserver_(in);
        if (in.isKey) {
            EventKeyboard ev(in.key, in.pressed);
            if (dispatcher) dispatcher->dispatchEvent(&ev);
            continue;
        }
        RefPtr<Touch> touch;
        auto it = touches_.find(in.id);
        using Code = EventTouch::EventCode;
        Code code = Code::BEGAN;
        switch (in.phase) {
        case TouchPhase::BEGAN:
            if (it != touches_.end()) continue;  // already down: a stray repeat
            touch = createAutoreleased<Touch>();
            touches_[in.id] = touch;
            code = Code::BEGAN;
            break;
        case TouchPhase::MOVED:
            if (it == touches_.end()) continue;
            touch = it->second;
            code = Code::MOVED;
            break;
        case TouchPhase::ENDED:
        case TouchPhase::CANCELLED:
            if (it == touches_.end()) continue;
            touch = it->second;
            // Erased before the listeners run, so the id is already free; the local RefPtr keeps
            // the touch alive through the dispatch.
            touches_.erase(it);
            code = in.phase == TouchPhase::ENDED ? Code::ENDED : Code::CANCELLED;
            break;
        }
        touch->setTouchInfo(in.id, in.point);
        EventTouch ev(code, {touch.get()});
        if (dispatcher) dispatcher->dispatchEvent(&ev);
    }
    dispatching_ = false;
}

}  // namespace engine
