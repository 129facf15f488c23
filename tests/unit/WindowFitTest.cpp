// The first window on a desktop: the largest whole multiple of the design size within 80 % of the
// display, and on small displays whole multiples of half of it.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/WindowFit.h"

using engine::WindowFit;

TEST(WindowFit, TheLargestWholeMultipleOfTheDesignWithinFourFifthsOfTheDisplay) {
    const struct {
        int displayWidth, displayHeight;
        int width, height;
    } cases[] = {
        {1920, 1080, 1136, 640},                         // 1536 x 864 of room: once
        {3840, 2160, 2272, 1280},                        // 4K: twice
        {2560, 1440, 1136, 640},                         // 2048 x 1152: 2272 is too wide
        {5120, 2880, 3408, 1920},                        // 5K: three times
        {1366, 768, 568, 320},                           // 1092 x 614: not once, but one half
        {1024, 768, 568, 320},    {800, 600, 568, 320},  // smaller than even half: never below it
        {3440, 1440, 1136, 640},                         // ultra-wide: the height decides
        {0, 0, 568, 320},                                // no display reported
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.displayWidth) + "x" + std::to_string(c.displayHeight));
        const WindowFit fit = WindowFit::forDisplay(c.displayWidth, c.displayHeight, 1136, 640);
        EXPECT_EQ(fit.width, c.width);
        EXPECT_EQ(fit.height, c.height);
    }
}
