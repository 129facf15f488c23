#include "game/ui/LevelExits.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "game/app/AppDelegate.h"
#include "game/app/LoadingLayer.h"
#include "game/app/SceneFlow.h"
#include "game/audio/MyAudioManager.h"
#include "game/level/GameLayer.h"
#include "game/menus/GameWorldMenu.h"

void LevelExits::goHome(GameLayer* layer) {
    if (layer) layer->dropTexturesOnExit = true;
    MyAudioManager::getInstance()->stopMusic();
    engine::Director* director = engine::Director::getInstance();
    // The loading scene fitted the design size to the device for play; the menus use the one
    // chosen at start-up.
    if (engine::GLView* view = director->getOpenGLView()) {
        engine::Size design = AppDelegate::designResolutionFor(view->getFrameSize());
        view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::FIXED_HEIGHT);
    }
    director->replaceScene(GameWorldMenu::createScene());
}

void LevelExits::restartLevel() { engine::Director::getInstance()->replaceScene(GameLayer::createScene()); }

void LevelExits::advanceLevel() {
    if (BigLevel <= 2) {
        if (SmallLevel <= 16) {
            ++SmallLevel;
        } else if (SmallLevel == 17) {
            ++BigLevel;
            SmallLevel = 1;
        }
    } else if (BigLevel == 3 && SmallLevel <= 15) {
        ++SmallLevel;
    }
    char map[64];
    std::snprintf(map, sizeof map, "maps/c%d_level_%d.tmx", BigLevel, SmallLevel);
    currentMapName = map;
}

void LevelExits::nextLevel(GameLayer* layer) {
    advanceLevel();
    if (layer) layer->removeSpriteFrames();
    MyAudioManager::getInstance()->stopMusic();
    engine::Director::getInstance()->replaceScene(LoadingLayer::createScene());
}
