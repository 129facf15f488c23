/*
 * Runs the chieftain's frame in a fixed order: contact damage, the decision in ai, the limit of
 * the arena, and last the commit of nextPosition. Animation events only leave a frame mark, which
 * ai turns into a blow or a leap while the attack state lasts. attackCount links the two attacks:
 * attackInReach raises it, and ai spends it on the skill.
 */
#include "game/actors/bosses/EnemyBossOrc.h"

#include <algorithm>
#include <cmath>

#include "engine/action/MoveTo.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/Hero.h"

using engine::Vec2;

EnemyBossOrc* EnemyBossOrc::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyBossOrc>(type); }

bool EnemyBossOrc::init(BaseArmatureType type) { return initPacing(type); }

void EnemyBossOrc::skillJumpAttackAni() {
    if (changeState(State_Attack) && skeleton) skeleton->setAnimation(0, "skill", false);
}

void EnemyBossOrc::updatePos(float dt) {
    if (!canFight()) return standStill();
    hurtHeroByContact();
    ai(dt);
    steerWithinRange(dt);
    setPosition(nextPosition);
}

void EnemyBossOrc::ai(float dt) {
    Hero* h = hero();
    if (!h) return;
    attackTimer += dt;
    if (getActionState() == State_Attack) {
        if (getCurrentFrameType() == Frame_Attack) {
            setCurrentFrameType(Frame_None);
            commonAttack();
        } else if (getCurrentFrameType() == Frame_Skill) {
            setCurrentFrameType(Frame_None);
            jumpAttack();
        }
        return;
    }
    // Tested before the reach, so the skill starts however far away the hero is. Clearing the
    // count asks for two more strikes before the next one.
    if (attackCount > 1 && attackTimer >= attackInterval) {
        isMoveLeft = isMoveRight = false;
        faceHeroNow();
        skillJumpAttackAni();
        attackCount = 0;
        return;
    }
    if (attackInReach()) return;
    followHero(*h);
}

// Aims at the hero's far or near side by half widths, then caps the distance. From x 100 to a hero
// at 500, with widths of 60 for him and 100 for the boss, the target is 500 + 30 - 50 = 480; that
// is 380 away, so the leap ends at 400. A target nearer than 300 is held between the arena's ends,
// which may be given in either order.
void EnemyBossOrc::jumpAttack() {
    Hero* h = hero();
    if (!h) return;
    const float x = getPositionX(), hx = h->getPositionX();
    const float wh = h->getBodyRect(kBodyBox).size.width, wb = getBodyRect(kBodyBox).size.width;
    float target;
    if (x <= hx) {
        faceTo(Direction_Right);
        target = hx + wh / 2 - wb / 2;
    } else {
        faceTo(Direction_Left);
        target = hx - wh / 2 - wb / 2;
    }
    if (std::fabs(target - x) >= kLongestLeap) target = x + (target > x ? kLongestLeap : -kLongestLeap);
    else target = std::clamp(target, std::min(startPos.x, endPos.x), std::max(startPos.x, endPos.x));
    runAction(engine::MoveTo::create(kLeapSeconds, Vec2(target, getPositionY())));
}

void EnemyBossOrc::dead() { BaseArmature::dead(); }
