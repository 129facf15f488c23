// WindowFit: the size a desktop window opens at when neither the command line nor the player chose
// one: the largest whole multiple of the game's design size that stays within 80 % of the display
// (so a 1920 x 1080 desktop gets 1136 x 640, a 4K one 2272 x 1280), or, on a display too small for
// even one, the largest whole multiple of half of it; never smaller than half the design size.
#pragma once

namespace engine {

struct WindowFit {
    int width, height;
    static WindowFit forDisplay(int displayWidth, int displayHeight, int designWidth, int designHeight);
};

}  // namespace engine
