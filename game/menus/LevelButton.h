// A level's square on a page of the level panel. It sits on a page view, so a finger that lands on
// it may be starting a swipe: the touch goes on to the page view as well, and the button fires
// only when the finger lifts on it without having travelled (a swipe turns the page instead).
#pragma once
#include <functional>
#include <string>

#include "engine/scene/Sprite.h"

namespace engine {
class PageView;
class Touch;
}  // namespace engine

class LevelButton : public engine::Sprite {
public:
    // Farther than this (points) and the touch is a swipe, not a press.
    static constexpr float kSlop = 12;
    enum class TouchType { BEGAN, MOVED, ENDED, CANCELED };
    using Handler = std::function<void(LevelButton* sender, TouchType type)>;

    static LevelButton* create(const std::string& frame, engine::PageView* pages);
    bool init(const std::string& frame, engine::PageView* pages);
    // Null: the button takes part in swipes but does nothing itself (a locked level).
    void addTouchEventListener(Handler handler) { handler_ = std::move(handler); }
    bool hasHandler() const { return static_cast<bool>(handler_); }
    // What a completed tap does (also the keyboard's press).
    void fire();

private:
    bool began(engine::Touch* touch);
    void moved(engine::Touch* touch);
    void ended(engine::Touch* touch);
    bool contains(const engine::Vec2& world) const;

    engine::PageView* pages_ = nullptr;  // an ancestor
    Handler handler_;
    engine::Vec2 start_;
    bool tracking_ = false, swiped_ = false;
};
