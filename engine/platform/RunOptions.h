// RunOptions: how the ironleap program was asked to run (filled from the command line).
#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct RunOptions {
    bool headless = false;   // no visible window, no sound device, fixed 1/60 s steps
    bool noRender = false;   // the null render backend (implies headless stepping)
    int64_t frames = -1;     // stop after this many frames; -1 runs until the game ends
    uint64_t seed = 1;       // seeds the random sources
    std::string saveDir;     // where the save store lives; empty: the XDG data directory
    std::string screenshot;  // write the last frame here when the run ends
    int windowWidth = 568, windowHeight = 320;
    bool fullscreen = false;
    bool windowGiven = false;  // --window or --fullscreen: the remembered window is not used
    // The game's design size: a window neither given nor remembered opens at the largest whole
    // multiple of it that fits the display (WindowFit). 0: at windowWidth x windowHeight.
    int designWidth = 0, designHeight = 0;
    // In a window, advance every frame by exactly one frame interval instead of the measured time
    // (the loop still paces itself to the interval), so a recorded play replays frame for frame.
    bool steadyStep = false;

    bool fixedStep() const { return headless || noRender; }
};

}  // namespace engine
