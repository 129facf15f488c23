// Where the start-up scenes hand over to.
#pragma once

namespace engine { class Scene; }

// The first scene of a run: the one --scene named, or the logo.
engine::Scene* createFirstScene();
// The scene the logo gives way to: the title, or with --level the loading scene of that level.
engine::Scene* createMainMenuScene();
// The level scene the loading scene gives way to.
engine::Scene* createLevelScene();
// The loading scene, which loads the chosen level's pictures and then starts it.
engine::Scene* createLoadingScene();
