// GLView: the window surface as the game sees it: a frame size in pixels, a design resolution in
// points with a policy, and the visible part of the design area. Window/back-end agnostic: the
// platform layer feeds it the frame size; the headless runner uses the same class.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/event/KeyCode.h"
#include "engine/event/Touch.h"

namespace engine {

class EventDispatcher;

enum class ResolutionPolicy {
    EXACT_FIT,     // stretch the design area over the frame
    NO_BORDER,     // fill the frame, crop the overflow
    SHOW_ALL,      // fit inside the frame, letterbox
    FIXED_HEIGHT,  // keep the design height; the design width follows the frame's aspect ratio
    FIXED_WIDTH,   // keep the design width; the design height follows
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& name);
    bool init(const std::string& name);

    const std::string& getViewName() const { return name_; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }  // pixels per design point
    float getScaleY() const { return scaleY_; }
    // The frame pixels covered by the design area (x, y from the bottom-left).
    Rect getViewPortRect() const { return viewport_; }
    // A window position in pixels (origin top-left, y down) to design points (origin bottom-left).
    Vec2 convertFramePointToDesign(float px, float py) const;
    // The window was resized: the design area (and so the visible rect every scene laid itself out
    // in) stays as it is and is scaled into the new frame, letterboxed. setFrameSize, by contrast,
    // re-applies the policy, which is what start-up wants.
    void resizeFrame(float width, float height);

    // The window's fullscreen switch, installed by the desktop loop; without one (headless, a
    // phone) a request does nothing and says so with false.
    void setFullscreenHandler(std::function<void(bool)> handler) { fullscreenHandler_ = std::move(handler); }
    bool requestFullscreen(bool on) {
        if (!fullscreenHandler_) return false;
        fullscreenHandler_(on);
        return true;
    }

    // --- input: queued by the platform loop (or a test) and dispatched by Director::step ---
    enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };
    void queueTouch(TouchPhase phase, int id, const Vec2& designPoint);
    void queueTouchInFrame(TouchPhase phase, int id, float px, float py);  // window pixels, y down
    void queueKey(KeyCode code, bool pressed);
    // Cancels every touch still down (focus lost, window closed).
    void queueCancelAllTouches();
    void dispatchQueuedInput(EventDispatcher* dispatcher);
    size_t getActiveTouchCount() const { return touches_.size(); }

    // One input as it is dispatched (touch points in design points).
    struct QueuedInput {
        bool isKey;
        TouchPhase phase;
        int id;
        Vec2 point;
        KeyCode key;
        bool pressed;
    };
    // Told of every input right before it is dispatched, and whether a dispatch is under way (a
    // recorder keeps what a player did, not what the game made of it).
    void setInputObserver(std::function<void(const QueuedInput&)> observer) { inputObserver_ = std::move(observer); }
    bool isDispatching() const { return dispatching_; }
    // Told of every input as it is queued, between frames: a plain function kept outside the
    // level's memory, so what it learns (a button held through the practice rewind) stays true
    // when a snapshot of the level is brought back.
    static void setArrivalHook(void (*hook)(const QueuedInput&));

private:
    std::function<void(bool)> fullscreenHandler_;
    std::function<void(const QueuedInput&)> inputObserver_;
    bool dispatching_ = false;
    void update();
    Size requestedDesignSize_{568, 320};
    bool keepDesignOnResize_ = false;
    std::vector<QueuedInput> queue_;
    std::map<int, RefPtr<Touch>> touches_;  // touches currently down, by id
    std::string name_;
    Size frameSize_{568, 320};
    Size designSize_{568, 320};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
};

}  // namespace engine
