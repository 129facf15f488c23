// The five process-wide values through which the menus, the loading scene, the level scene and the
// result dialogs hand the chosen chapter, level and start mode to one another.
#pragma once
#include <string>

extern int BigLevel;                // chosen chapter, 1 to 3
extern int SmallLevel;              // chosen level within the chapter, from 1 (0 while the list shows)
extern std::string currentMapName;  // "maps/c%d_level_%d.tmx" of BigLevel and SmallLevel
extern bool isGointoGame;           // a level was chosen and the loading scene is to prepare it
extern bool isStartFromRecord;      // the next level scene starts at the saved record point

// Levels per chapter; the level list and the next-level button keep to these.
inline int levelsInChapter(int chapter) { return chapter == 3 ? 16 : 17; }
