// Stand-ins for the scenes that later rooms build (the main menu, the level scene): a layer that
// shows its name, so a run shows where the flow arrived.
#pragma once
#include <string>

#include "engine/scene/Layer.h"

namespace engine { class Scene; }

class PlaceholderLayer : public engine::Layer {
public:
    bool initWithTitle(const std::string& title);
};

class MainMenuPlaceholder : public PlaceholderLayer {
public:
    static engine::Scene* createScene();
    bool init() override { return initWithTitle("main menu"); }
};

class LevelScenePlaceholder : public PlaceholderLayer {
public:
    static engine::Scene* createScene();
    bool init() override { return initWithTitle("level scene"); }
};
