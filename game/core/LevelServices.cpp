/*
 * Holds the pointer to the running level; a destroyed level clears only its own.
 */
#include "game/core/LevelServices.h"

LevelServices* LevelServices::running_ = nullptr;

LevelServices::~LevelServices() {
    if (running_ == this) running_ = nullptr;
}

LevelServices* LevelServices::running() { return running_; }
void LevelServices::setRunning(LevelServices* level) { running_ = level; }
