#include "game/core/SceneRoutes.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "game/app/AppDelegate.h"
#include "game/app/LoadingLayer.h"
#include "game/app/LogoLayer.h"
#include "game/core/SceneFlow.h"
#include "game/core/SceneTable.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameWorldMenu.h"

engine::Scene* createFirstScene() {
    LevelSession::applySaveChoices();
    if (engine::Scene* named = SceneTable::takeRequested()) return named;
    return LogoLayer::createScene();
}

engine::Scene* createMainMenuScene() {
    LevelSession::applySaveChoices();
    LevelSession::Options& o = LevelSession::options();
    if (o.chapter <= 0) return GameMainMenu::createScene();
    // --level: straight into the level, as if it had been chosen in its panel (only the first
    // time; the way back from it shows the menus).
    BigLevel = o.chapter;
    SmallLevel = o.level;
    o.chapter = o.level = 0;
    char map[64];
    std::snprintf(map, sizeof map, "maps/c%d_level_%d.tmx", BigLevel, SmallLevel);
    currentMapName = o.mapFile.empty() ? std::string(map) : o.mapFile;  // --map names its own file
    isGointoGame = true;
    isStartFromRecord = false;
    GameMainMenu::loadSharedSheets();  // what the title would have loaded on the way
    return LoadingLayer::createScene();
}

engine::Scene* createLevelScene() { return GameLayer::createScene(); }

engine::Scene* createLoadingScene() { return LoadingLayer::createScene(); }

engine::Scene* createChapterMenuScene() {
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        engine::Size design = AppDelegate::designResolutionFor(view->getFrameSize());
        view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::FIXED_HEIGHT);
    }
    return GameWorldMenu::createScene();
}
