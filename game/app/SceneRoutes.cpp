#include "game/app/SceneRoutes.h"

#include "game/app/LoadingLayer.h"
#include "game/level/GameLayer.h"
#include "game/level/TapPlaceholder.h"

// Until the menus exist, the level menu placeholder offers level 1-1 (and starts --level).
engine::Scene* createMainMenuScene() { return TapPlaceholder::createMenuScene(); }

engine::Scene* createLevelScene() { return GameLayer::createScene(); }

engine::Scene* createLoadingScene() { return LoadingLayer::createScene(); }
