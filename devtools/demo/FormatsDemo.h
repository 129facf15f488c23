// The format demos behind `ironleap --demo tilemap` and `--demo skeleton`: a level map scrolling
// past with an actor running over it, or a line-up of the actors playing their animations. They
// show the tile-map and skeleton nodes on the real baked resources, in the window or headless.
// `--demo skeleton FILE [ATLAS]` shows one export instead, fitted to the screen, playing each of
// its animations in turn with crossfades (the atlas found as the runtime finds it when not named).
#pragma once
#include <string>

#include "engine/platform/Application.h"

class FormatsDemo : public engine::Application {
public:
    // "tilemap" or "skeleton"; a skeleton file (and atlas) shows that export alone instead.
    explicit FormatsDemo(std::string which, std::string file = {}, std::string atlas = {})
        : which_(std::move(which)), file_(std::move(file)), atlas_(std::move(atlas)) {}
    static bool isKnown(const std::string& which) { return which == "tilemap" || which == "skeleton"; }
    bool applicationDidFinishLaunching() override;

private:
    std::string which_, file_, atlas_;
};
