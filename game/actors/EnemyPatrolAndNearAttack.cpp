/*
 * updatePos runs ai() first, which picks fighting or patrolling and sets the move flags and speed,
 * and then steers and moves the body unless it is held still.
 */
#include "game/actors/EnemyPatrolAndNearAttack.h"

#include <algorithm>
#include <cmath>

EnemyPatrolAndNearAttack* EnemyPatrolAndNearAttack::create(BaseArmatureType type) {
    return engine::createAutoreleased<EnemyPatrolAndNearAttack>(type);
}

bool EnemyPatrolAndNearAttack::init(BaseArmatureType type) { return initEnemy(type, type == E_Robot); }

void EnemyPatrolAndNearAttack::ai(float dt) {
    EnemyBase::ai(dt);
    if (!hero()) return;
    attackTimer += dt;
    // One that cannot strike never stops to fight: it keeps its patrol.
    if (canStrike && std::fabs(heroOffset().x) <= attackRange && isHeroInFront()) {
        if (attackTimer >= attackInterval) attack();
        else idle();
        isMoveLeft = isMoveRight = false;
        speed = engine::Vec2(0, 0);
    } else {
        const bool left = isFaceLeft();
        // The fighting branch clears both flags, so the walking direction is taken back from the
        // way it faces.
        isMoveLeft = left;
        isMoveRight = !left;
        speed = baseSpeed;
        moveAction();
    }
    if (getCurrentFrameType() == Frame_Attack) {
        setCurrentFrameType(Frame_None);
        commonAttack();
    }
}

void EnemyPatrolAndNearAttack::updatePos(float dt) {
    ai(dt);
    if (!isActive) return;
    steer();
    nextPosition = getPosition() + velocity * dt;
    // The end points may come in either order, and std::clamp needs the lower bound first. With
    // ends at 300 and 100, an x of 310 becomes 300.
    nextPosition.x = std::clamp(nextPosition.x, std::min(startPos.x, endPos.x), std::max(startPos.x, endPos.x));
    setPosition(nextPosition);
}
