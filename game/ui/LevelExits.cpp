/*
 * Leaves a level by replacing the running scene, with the music stopped first on the way home or
 * onward. The next-level path updates the chapter, level and map name before the loading scene is
 * created.
 */
#include "game/ui/LevelExits.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/LevelServices.h"
#include "game/core/SceneFlow.h"
#include "game/core/SceneRoutes.h"

void LevelExits::goHome(LevelServices* level) {
    if (level) level->setDropTexturesOnExit();
    MyAudioManager::getInstance()->stopMusic();
    engine::Director::getInstance()->replaceScene(createChapterMenuScene());
}

void LevelExits::restartLevel() { engine::Director::getInstance()->replaceScene(createLevelScene()); }

// Chapters 1 and 2 run to level 17 and chapter 3 to 16: 2/17 becomes 3/1, while 3/16 stays put and
// only rebuilds `currentMapName`.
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

void LevelExits::nextLevel(LevelServices* level) {
    advanceLevel();
    if (level) level->removeSpriteFrames();
    MyAudioManager::getInstance()->stopMusic();
    engine::Director::getInstance()->replaceScene(createLoadingScene());
}
