#include "engine/platform/WindowFit.h"

#include <algorithm>

namespace engine {

WindowFit WindowFit::forDisplay(int displayWidth, int displayHeight, int designWidth, int designHeight) {
    const int halfW = std::max(1, designWidth / 2), halfH = std::max(1, designHeight / 2);
    if (displayWidth <= 0 || displayHeight <= 0) return {halfW, halfH};
    // Whole multiples keep the picture at an integer scale of its art: crisp, and no tile lines.
    const double roomW = displayWidth * 0.8, roomH = displayHeight * 0.8;
    const int whole = static_cast<int>(std::min(roomW / designWidth, roomH / designHeight));
    if (whole >= 1) return {designWidth * whole, designHeight * whole};
    const int halves = std::max(1, static_cast<int>(std::min(roomW / halfW, roomH / halfH)));
    return {halfW * halves, halfH * halves};
}

}  // namespace engine
