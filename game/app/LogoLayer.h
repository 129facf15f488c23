// The first scene: the logo for 0.6 s, then the main menu.
#pragma once
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class LogoLayer : public engine::Layer {
public:
    static constexpr float kShowSeconds = 0.6f;

    static engine::Scene* createScene();
    static LogoLayer* create();
    bool init() override;

    void addLogo();
    void switchToLogin(float dt);
};
