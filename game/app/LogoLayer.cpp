/*
 * Shows a centred logo for a moment and then replaces the scene. init places the picture and sets
 * a one-shot timer, and the timer's call builds the next scene.
 */
#include "game/app/LogoLayer.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/SceneRoutes.h"

engine::Scene* LogoLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LogoLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LogoLayer* LogoLayer::create() { return engine::createAutoreleased<LogoLayer>(); }

bool LogoLayer::init() {
    if (!Layer::init()) return false;
    addLogo();
    return true;
}

void LogoLayer::addLogo() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A missing picture leaves the logo out; the hand-over still happens.
    if (engine::Sprite* logo = engine::Sprite::create("logo/logo.png")) {
        logo->setPosition(visible.width * 0.5f, visible.height * 0.5f);
        addChild(logo, 50);
    }
    scheduleOnce([this](float dt) { switchToLogin(dt); }, kShowSeconds, "switchToLogin");
}

// The next scene is built only now, so createMainMenuScene reads the session's options at the
// hand-over, not when the logo appears.
void LogoLayer::switchToLogin(float) { engine::Director::getInstance()->replaceScene(createMainMenuScene()); }
