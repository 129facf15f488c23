/*
 * Runs a pacing boss that fires aimed shots and, after two attacks, either throws out robots or
 * rushes from end to end of its arena. updatePos() has two modes: normally ai() decides and
 * steerWithinRange() follows it, while a rush replaces both until it is over. Either way the frame
 * ends by applying nextPosition. The shot and the throw wait for their animation events, which
 * ai() reads as frame types, whereas the rush starts at once.
 */
#include "game/actors/bosses/EnemyBossSpider.h"

#include <algorithm>
#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/JumpTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/EnemyPatrolAndNearAttack.h"
#include "game/actors/Hero.h"
#include "game/core/LevelServices.h"
#include "game/data/DbManager.h"
#include "game/world/MapObjectGroupUtil.h"

using engine::Vec2;

EnemyBossSpider* EnemyBossSpider::create(BaseArmatureType type) {
    return engine::createAutoreleased<EnemyBossSpider>(type);
}

bool EnemyBossSpider::initEnemyBossSpider(BaseArmatureType type) {
    if (!initPacing(type)) return false;
    rushBounces = 0;
    isRushing = false;
    return true;
}

void EnemyBossSpider::updatePos(float dt) {
    if (!canFight()) return standStill();
    // Placed before the split, so touching the boss hurts during a rush as well.
    hurtHeroByContact();
    if (isRushing) {
        rush(dt);
    } else {
        ai(dt);
        steerWithinRange(dt);
    }
    setPosition(nextPosition);
}

void EnemyBossSpider::rush(float dt) {
    if (isMoveLeft) {
        velocity.x = -speed.x;
        faceTo(Direction_Left);
        goDirectionAni();
    } else if (isMoveRight) {
        velocity.x = speed.x;
        faceTo(Direction_Right);
        goDirectionAni();
    }
    nextPosition = getPosition() + velocity * dt;
    // After two bounces it has touched both ends and is heading the way it first set out, so it
    // stops on passing its starting x. Starting at 300 in an arena from 0 to 1000 and going right,
    // it runs to 1000, to 0 and back to 300.
    if (rushBounces >= 2) {
        if ((isMoveLeft && nextPosition.x < rushStart.x) || (isMoveRight && nextPosition.x > rushStart.x)) {
            nextPosition.x = rushStart.x;
            isRushing = false;
            if (skeleton) skeleton->setTimeScale(1);
        }
        return;
    }
    // The ends are taken as they are, so a rush needs startPos to be the left one.
    if (nextPosition.x > endPos.x) {
        nextPosition.x = endPos.x;
        isMoveLeft = true;
        isMoveRight = false;
        ++rushBounces;
    }
    if (nextPosition.x < startPos.x) {
        nextPosition.x = startPos.x;
        isMoveRight = true;
        isMoveLeft = false;
        ++rushBounces;
    }
}

void EnemyBossSpider::ai(float dt) {
    Hero* h = hero();
    if (!h || !gameContent) return;
    attackTimer += dt;
    if (getActionState() == State_Attack) {
        if (getCurrentFrameType() == Frame_Attack) {
            setCurrentFrameType(Frame_None);
            const Vec2 from = muzzleOf(kAttackBox);
            shoot(Projectile_Spider_Shot, from, aimedAt(from), true);
        } else if (getCurrentFrameType() == Frame_Skill) {
            setCurrentFrameType(Frame_None);
            const int summoned = gameContent->getSummonedCount();
            // Rolls 2 to 4 robots, then trims the roll to the room left under kSummonCap: with one
            // place free, a 4 becomes 1.
            int n = 2 + randomMod(3);
            if (summoned <= kSummonCap - 1 && n > kSummonCap - summoned) n = kSummonCap - summoned;
            createEnemies(n);
        }
        return;
    }
    if (attackCount >= 2 && attackTimer >= attackInterval) {
        isMoveLeft = isMoveRight = false;
        faceHeroNow();
        const int r = randomMod(100);
        // r runs from 0 to 99, so kThrowChance works as a percentage. A throw rolled while the cap
        // is reached turns into a rush.
        if (r < kThrowChance && gameContent->getSummonedCount() < kSummonCap) {
            skillCreateEnemiesAni();
        } else {
            if (r < kThrowChance) engine::log("only runsh");
            skillRushAni();
        }
        // Cleared whichever skill was picked, so two more attacks must come before the next one.
        attackCount = 0;
        return;
    }
    if (attackInReach()) return;
    followHero(*h);
}

void EnemyBossSpider::skillCreateEnemiesAni() {
    if (changeState(State_Attack) && skeleton) skeleton->setAnimation(0, "skill", false);
}

void EnemyBossSpider::skillRushAni() {
    Hero* h = hero();
    isRushing = true;
    // Scaled from baseSpeed and not from the current speed, so that repeated rushes do not build
    // on each other. The animation is sped up by the same factor.
    speed = baseSpeed * kRushFactor;
    if (skeleton) skeleton->setTimeScale(kRushFactor);
    rushBounces = 0;
    // Remembered as the place where rush() brings the run to its end.
    rushStart = getPosition();
    const bool left = h && getPositionX() > h->getPositionX() + 1;
    isMoveLeft = left;
    isMoveRight = !left;
}

void EnemyBossSpider::createEnemies(int n) {
    Hero* h = hero();
    if (!h || !gameContent) return;
    const Vec2 from = muzzleOf(kBodySkill);
    const float w = getBodyRect(kBodyBox).size.width;
    DbManager* db = DbManager::getInstance();
    const int hp = std::atoi(db->readFromEnemyCsv("E_Robot", "HP").c_str());
    const Vec2 robotSpeed =
        MapObjectGroupUtil::getInstance()->getVectorsByStr(db->readFromEnemyCsv("E_Robot", "Speed"));
    const float range = static_cast<float>(std::atof(db->readFromEnemyCsv("E_Robot", "AttackRange").c_str()));
    const float interval = static_cast<float>(std::atof(db->readFromEnemyCsv("E_Robot", "Interval").c_str()));
    // Sorted because std::clamp below requires its lower bound not to exceed its upper one.
    const Vec2 lo(std::min(startPos.x, endPos.x), std::min(startPos.y, endPos.y));
    const Vec2 hi(std::max(startPos.x, endPos.x), std::max(startPos.y, endPos.y));
    for (int i = 0; i < n; ++i) {
        const bool heroRight = h->getPositionX() >= getPositionX();
        // The robots' patrol is half a boss width wider at both ends: with a width of 200, ends at
        // 100 and 900 become 0 and 1000.
        BaseArmature* made = gameContent->addEnemy(
            E_Robot, Enemy_Ai_Patrol_And_Near_Attack, hp, range, interval, from, Vec2(startPos.x - w / 2, startPos.y),
            Vec2(endPos.x + w / 2, endPos.y), robotSpeed, heroRight ? Direction_Right : Direction_Left);
        auto* robot = dynamic_cast<EnemyPatrolAndNearAttack*>(made);
        if (!robot) continue;
        robot->setPosition(from);
        // Stays off until the jump's closing callback switches it on at landing.
        robot->isActive = false;
        robot->isSummoned = true;
        // Raises the count that the summon cap is checked against.
        gameContent->addZhaoHuanNum();
        engine::log("addzhaohuan");
        const bool left = h->getPositionX() < getPositionX();
        robot->isMoveLeft = left;
        robot->isMoveRight = !left;
        robot->setFaceLeft(left);

        // Lands within 50 points of the hero's x, so 450 to 550 for a hero at 500, but never
        // outside the arena.
        const Vec2 landing(std::clamp(h->getPositionX() + 100 * randomFraction() - 50, lo.x, hi.x),
                           std::clamp(getPositionY(), lo.y, hi.y));
        // Heights of 50 to 100 points give flights of 0.5 to 1 second, so a higher jump also takes
        // longer: 80 points take 0.8 s.
        const float height = 50 * randomFraction() + 50;
        const float t = height / 100;
        // The sign of the X scale is the robot's facing: it grows without turning round.
        const float face = robot->getScaleX() < 0 ? -1.0f : 1.0f;
        robot->setScale(0.5f * face, 0.5f);
        // Shares its duration with the jump, so the robot reaches full size just as it lands.
        robot->runAction(engine::ScaleTo::create(t, face, 1.0f));
        robot->runAction(engine::Sequence::create(engine::JumpTo::create(t, landing, height, 1),
                                                  engine::CallFunc::create([robot] { robot->isActive = true; })));
    }
}

void EnemyBossSpider::dead() { BaseArmature::dead(); }
