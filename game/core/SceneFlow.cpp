/*
 * Start values: chapter 1, no level chosen, no load or record-point start pending.
 */
#include "game/core/SceneFlow.h"

int BigLevel = 1;
int SmallLevel = 0;
std::string currentMapName;
bool isGointoGame = false;
bool isStartFromRecord = false;
