// The format demos behind `ironleap --demo tilemap` and `--demo skeleton`: a level map scrolling
// past with an actor running over it, or a line-up of the actors playing their animations. They
// show the tile-map and skeleton nodes on the real baked resources, in the window or headless.
#pragma once
#include <string>

#include "engine/platform/Application.h"

class FormatsDemo : public engine::Application {
public:
    // "tilemap" or "skeleton".
    explicit FormatsDemo(std::string which) : which_(std::move(which)) {}
    static bool isKnown(const std::string& which) { return which == "tilemap" || which == "skeleton"; }
    bool applicationDidFinishLaunching() override;

private:
    std::string which_;
};
