// DemoApp: the application the runner starts until the game's own start-up is in place. Sets the
// game's design resolution (1136 x 640, fixed height) and runs the demo scene.
#pragma once
#include "engine/platform/Application.h"

class DemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
};
