/*
 * Works out where the touch buttons sit, how large they are and how opaque, from the arguments
 * alone and without state. homeOf() gives the designed centres, and placeOf() adds the player's
 * offset and limits the result to the button's half of the screen. moveTo() goes the other way,
 * turning a wanted centre into the offset to store.
 */
#include "game/ui/TouchLayout.h"

#include <algorithm>
#include <cmath>

#include "game/ui/HudLayer.h"

// With four 100x100 buttons, a width of 1000 and fit 1, the centres lie at x 110, 270, 890 (jump)
// and 730 (attack), all at y 70.
engine::Vec2 TouchLayout::homeOf(int button, const engine::Size sizes[4], const engine::Size& vs, float fit) {
    const engine::Size l = sizes[GameSettings::TouchLeft], r = sizes[GameSettings::TouchRight];
    const engine::Size j = sizes[GameSettings::TouchJump], a = sizes[GameSettings::TouchAttack];
    const float gap = 60 * fit, lift = 20 * fit;
    const engine::Vec2 left(l.width / 2 + gap, l.height / 2 + lift);
    const engine::Vec2 jump(vs.width - j.width / 2 - gap, j.height / 2 + lift);
    switch (button) {
    case GameSettings::TouchLeft: return left;
    case GameSettings::TouchRight: return {left.x + l.width / 2 + r.width / 2 + gap, left.y};
    case GameSettings::TouchJump: return jump;
    default: return {jump.x - j.width / 2 - a.width / 2 - gap, jump.y};
    }
}

float TouchLayout::scaleOf(const GameSettings::TouchPlace& place) {
    return std::clamp(place.scale, GameSettings::kMinTouchScale, GameSettings::kMaxTouchScale) / 100.0f;
}

float TouchLayout::phoneShrink(const engine::Size& visible) {
    // A 2400x1080 screen has ratio 2.22 and gets 0.78; 1920x1080 has 1.78 and gets 1. A zero
    // height also gives 1.
    return visible.height > 0 && visible.width / visible.height >= kPhoneAspect ? 0.78f : 1.0f;
}

int TouchLayout::phoneOpacityPercent(const engine::Size& visible) { return phoneShrink(visible) < 1 ? 65 : 100; }

engine::Vec2 TouchLayout::placeOf(int button, const engine::Vec2& home, const engine::Size& size,
                                  const GameSettings::TouchPlace& place, const engine::Rect& visible) {
    if (place == GameSettings::TouchPlace{}) return home;  // the HUD's own place, as designed
    const float s = scaleOf(place);
    const float hw = size.width * s / 2, hh = size.height * s / 2;
    const bool leftHalf = button == GameSettings::TouchLeft || button == GameSettings::TouchRight;
    const float mid = visible.getMidX();
    // For a 100-point button at scale 1 on a width of 1000, an arrow's centre may range from 58 to
    // 442, and jump or attack from 558 to 942.
    float minX = (leftHalf ? visible.getMinX() : mid) + kMargin + hw;
    float maxX = (leftHalf ? mid : visible.getMaxX()) - kMargin - hw;
    float minY = visible.getMinY() + kMargin + hh;
    float maxY = visible.getMaxY() - kTopBanner - hh;
    // A button too big for its area makes the limits cross. Both become their midpoint, since
    // std::clamp needs the low bound not above the high one.
    if (minX > maxX) minX = maxX = (minX + maxX) / 2;
    if (minY > maxY) minY = maxY = (minY + maxY) / 2;
    return {std::clamp(home.x + place.dx, minX, maxX), std::clamp(home.y + place.dy, minY, maxY)};
}

uint8_t TouchLayout::releasedOpacity(int percent) {
    return static_cast<uint8_t>(std::lround(HudLayer::kReleased * std::clamp(percent, 0, 100) / 100.0));
}

uint8_t TouchLayout::pressedOpacity(int percent) {
    // Pressed stays brighter than released whatever the setting, so a lit button always shows.
    const int p = std::clamp(percent, 0, 100);
    // At 0 percent released is 0 and pressed is 1.
    return static_cast<uint8_t>(std::max<long>(std::lround(HudLayer::kPressed * p / 100.0), releasedOpacity(p) + 1));
}

GameSettings::TouchPlace TouchLayout::moveTo(int button, const engine::Vec2& home, const engine::Size& size,
                                             GameSettings::TouchPlace place, const engine::Vec2& centre,
                                             const engine::Rect& visible) {
    place.dx = static_cast<int>(std::lround(centre.x - home.x));
    place.dy = static_cast<int>(std::lround(centre.y - home.y));
    // An untouched place stays exactly the default, which placeOf() returns as the home without
    // applying limits.
    if (place == GameSettings::TouchPlace{}) return place;
    // Stores the limited offset, not the raw one: an arrow with home x 110 dragged to 600 is held
    // at 442, so dx becomes 332 instead of 490.
    const engine::Vec2 at = placeOf(button, home, size, place, visible);
    place.dx = static_cast<int>(std::lround(at.x - home.x));
    place.dy = static_cast<int>(std::lround(at.y - home.y));
    return place;
}
