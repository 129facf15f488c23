#include "game/app/SceneRoutes.h"

#include "game/app/PlaceholderLayer.h"

engine::Scene* createMainMenuScene() { return MainMenuPlaceholder::createScene(); }

engine::Scene* createLevelScene() { return LevelScenePlaceholder::createScene(); }
