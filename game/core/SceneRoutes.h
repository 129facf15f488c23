// Where the scenes hand over to. A room that starts a scene of another room (the start-up scenes,
// the menus starting a level, the level's dialogs going home or on) asks for it here, so it never
// includes the scene it starts; game/app builds them.
#pragma once

namespace engine {
class Scene;
}

// The first scene of a run: the one --scene named, or the logo.
engine::Scene* createFirstScene();
// The scene the logo gives way to: the title, or with --level the loading scene of that level.
engine::Scene* createMainMenuScene();
// The level scene the loading scene gives way to.
engine::Scene* createLevelScene();
// The loading scene, which loads the chosen level's pictures and then starts it.
engine::Scene* createLoadingScene();
// The chapter menu, on the way home from a level: the loading scene fitted the design size to the
// device for play, so the one chosen at start-up (which the menus use) is put back first.
engine::Scene* createChapterMenuScene();
