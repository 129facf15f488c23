/*
 * Adds nothing to the base's contact check, which the inherited updatePos runs.
 */
#include "game/actors/EnemyIdle.h"

EnemyIdle* EnemyIdle::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyIdle>(type); }

bool EnemyIdle::init(BaseArmatureType type) { return initEnemy(type); }

void EnemyIdle::ai(float dt) { EnemyBase::ai(dt); }
