#include "game/level/GameLayer.h"

GameLayer* gameLayer = nullptr;
