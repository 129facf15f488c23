#include "game/level/TapPlaceholder.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneRoutes.h"
#include "game/app/VisibleRect.h"
#include "game/level/LevelSession.h"

TapPlaceholder* TapPlaceholder::create(const std::string& title, const std::string& hint,
                                       std::function<void()> onTap, bool keysToo) {
    return engine::createAutoreleased<TapPlaceholder>(title, hint, std::move(onTap), keysToo);
}

bool TapPlaceholder::init(const std::string& title, const std::string& hint, std::function<void()> onTap,
                          bool keysToo) {
    if (!initWithTitle(title)) return false;
    onTap_ = std::move(onTap);
    if (auto* label = engine::Label::createWithTTF(hint, "fonts/pro-b.ttf", 26)) {
        label->setPosition(VisibleRect::center() - engine::Vec2(0, VisibleRect::getVisibleRect().size.height * 0.25f));
        addChild(label);
    }
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touch->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (onTap_) {
            auto run = std::move(onTap_);  // once: the action may replace or remove this layer
            run();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
    if (keysToo) {
        auto* keys = engine::EventListenerKeyboard::create();
        // Only a fresh press of a confirming key: a key still held from play must not dismiss it.
        keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode k, engine::Event*) {
            using K = engine::EventKeyboard::KeyCode;
            bool confirm = k == K::KEY_ESCAPE || k == K::KEY_P || k == K::KEY_ENTER || k == K::KEY_SPACE ||
                           k == K::KEY_GAMEPAD_START || k == K::KEY_GAMEPAD_A;
            if (confirm && onTap_) {
                auto run = std::move(onTap_);
                run();
            }
        };
        dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    }
    return true;
}

namespace {
engine::Scene* sceneOf(engine::Node* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}
}  // namespace

engine::Scene* TapPlaceholder::createMenuScene() {
    LevelSession::applySaveChoices();
    // The title screen loads these two sheets and keeps them for the whole run; the loading
    // scene's spinner and the HUD take their frames from them, so the stand-in does the same.
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("game_ui/game_ui.plist");
    frames->addSpriteFramesWithFile("common/common.plist");
    auto* layer = create("Ironleap", "tap to play level 1-1", [] { LevelSession::startLevel(1, 1); }, true);
    LevelSession::Options& o = LevelSession::options();
    if (layer && o.chapter > 0) {
        int chapter = o.chapter, level = o.level;
        o.chapter = o.level = 0;  // only the first time: the result's way back shows the menu
        layer->scheduleOnce([chapter, level](float) { LevelSession::startLevel(chapter, level); }, 0, "autostart");
    }
    return sceneOf(layer);
}

engine::Scene* TapPlaceholder::createResultScene(bool won, int stars, int coins) {
    char hint[96];
    std::snprintf(hint, sizeof hint, "stars %d   coins %d   tap to return to the menu", stars, coins);
    return sceneOf(create(won ? "level won" : "level lost", hint,
                          [] { engine::Director::getInstance()->replaceScene(createMainMenuScene()); }, true));
}
