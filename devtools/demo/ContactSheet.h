// ContactSheet: renders, through the engine's own sprites and skeleton nodes, every frame of every
// sprite sheet and every skeleton in its idle pose into PNG pictures, to check the baked art
// against what the engine makes of it (frame rectangles, alpha, atlas orientation, bone math).
// Run by `ironleap --contact-sheet DIR`; offscreen, one page per picture, then it ends.
#pragma once
#include <string>

#include "engine/platform/Application.h"

class ContactSheet : public engine::Application {
public:
    static constexpr int kPageSize = 1024;

    explicit ContactSheet(std::string dir) : dir_(std::move(dir)) {}
    bool applicationDidFinishLaunching() override;
    // Runs headless on a kPageSize square offscreen surface; 0 when every page was written.
    static int run(const std::string& dir);

private:
    bool drawSheets();
    bool drawSkeletons();
    // Writes the running scene to dir_/name.png.
    bool capture(const std::string& name);

    std::string dir_;
    int pages_ = 0;
};
