// DemoLayer: the scene the program shows until the game's own start-up takes over: a coloured
// background, sprites drawn from textures made in code, a coin spun by an action, and a touch listener that
// moves the hero square to the finger (arrow keys nudge it, Escape ends the program).
#pragma once
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class DemoLayer : public engine::Layer {
public:
    static engine::Scene* createScene();
    static DemoLayer* create();
    bool init() override;
    void update(float dt) override;

    engine::Sprite* getHero() const { return hero_; }

private:
    engine::Sprite* hero_ = nullptr;
    engine::Sprite* spinner_ = nullptr;
    engine::Vec2 heroVelocity_;
};
