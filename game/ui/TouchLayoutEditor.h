// The touch-controls editor of the settings panel: the four HUD buttons where the level will show
// them, to drag with a finger or the mouse (each stays in its half and in the safe area), the one
// touched last to shrink or grow, all of them to fade or strengthen, and a reset to the HUD's own
// layout. Each change is saved at once.
#pragma once
#include <array>

#include "engine/scene/Node.h"
#include "game/data/GameSettings.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine
class FocusNavigator;

class TouchLayoutEditor : public engine::Node {
public:
    static TouchLayoutEditor* create();
    bool init() override;

    // The button's picture and its home (the HUD's own place).
    engine::Sprite* button(int b) const { return buttons_[b]; }
    engine::Vec2 home(int b) const { return homes_[b]; }
    int selected() const { return selected_; }
    // A drag of the selected button by a finger (design points), as the touch listener does.
    bool touchBegan(const engine::Vec2& at);
    void touchMoved(const engine::Vec2& at);
    void resize(int byPercent);
    void fade(int byPercent);
    void reset();

    FocusNavigator* navigator = nullptr;

private:
    void place();
    void changed();
    std::array<engine::Sprite*, GameSettings::kTouchButtonCount> buttons_{};
    std::array<engine::Vec2, GameSettings::kTouchButtonCount> homes_{};
    int selected_ = GameSettings::TouchJump;
    int dragging_ = -1;
    engine::Vec2 grab_;
};
