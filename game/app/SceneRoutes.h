// Where the start-up scenes hand over to. The main menu and the level scene are built by their own
// rooms; until they exist these return placeholder scenes that show their name.
#pragma once

namespace engine { class Scene; }

// The scene the logo gives way to (the main menu).
engine::Scene* createMainMenuScene();
// The level scene the loading scene gives way to.
engine::Scene* createLevelScene();
// The loading scene, which loads the chosen level's pictures and then starts it.
engine::Scene* createLoadingScene();
