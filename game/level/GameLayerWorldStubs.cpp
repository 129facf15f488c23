// Stand-ins for the camera and backdrop steps of the level scene until the world room's own
// versions land (game/world); that commit deletes this file. The level then shows the map from
// its origin, without backdrop.
#include "game/level/GameLayer.h"

void GameLayer::initBackgrounds() {}
void GameLayer::moveSceneAndBGs(float) {}
void GameLayer::initMapPos() { moveSceneAndBGs(0); }
void GameLayer::moveBg(FarBackground*, float, float, float) {}
void GameLayer::moveClouds(float) {}
void GameLayer::resetClouds(engine::Sprite*) {}
