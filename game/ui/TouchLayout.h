// Where the player's moved touch buttons end up. A button keeps to its own half of the screen
// (the arrows left, jump and attack right: the HUD gives each half to one finger), stays whole
// inside the safe area (the visible rectangle less a margin, and below the top banner so the
// counters and the pause button stay clear), and is sized between 60 and 150 % of its own size.
#pragma once
#include "engine/base/Types.h"
#include "game/data/GameSettings.h"

class TouchLayout {
public:
    static constexpr float kMargin = 8;      // from the edges of the visible area
    static constexpr float kTopBanner = 70;  // kept clear at the top

    // The HUD's own places of the four buttons, for their (unscaled) sizes on a screen of `visible`
    // size: the arrows from the bottom left, jump and attack from the bottom right, 60 points apart.
    // `fit` shrinks the margins with the controls on a screen narrower than the design (the sizes
    // given are then the shrunk ones).
    static engine::Vec2 homeOf(int button, const engine::Size sizes[4], const engine::Size& visible, float fit = 1);
    // The centre of a button of `size` (unscaled) whose HUD place is `home`, moved by `place`.
    static engine::Vec2 placeOf(int button, const engine::Vec2& home, const engine::Size& size,
                                const GameSettings::TouchPlace& place, const engine::Rect& visible);
    static float scaleOf(const GameSettings::TouchPlace& place);
    // On a phone held sideways (a screen about twice as wide as tall) the design's buttons cover
    // the ground the hero fights on: there they are drawn this much smaller, nearer the corners,
    // and fainter while not pressed. 1 on every other shape.
    static constexpr float kPhoneAspect = 1.9f;
    static float phoneShrink(const engine::Size& visible);
    static int phoneOpacityPercent(const engine::Size& visible);
    // The opacity of a released and of a pressed button at `percent` of the HUD's look.
    static uint8_t releasedOpacity(int percent);
    static uint8_t pressedOpacity(int percent);
    // The place that puts the button's centre at `centre`, within the limits.
    static GameSettings::TouchPlace moveTo(int button, const engine::Vec2& home, const engine::Size& size,
                                           GameSettings::TouchPlace place, const engine::Vec2& centre,
                                           const engine::Rect& visible);
};
