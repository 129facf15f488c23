/*
 * Supplies the contact damage, melee hit, patrol turning and steering that enemy kinds build on. A
 * step runs ai first, where a kind may flip its direction flags; steer then turns those flags into
 * a velocity, and the position moves by velocity times dt. Both kinds of hit deal their damage
 * before checkKillHero, which takes hp plus damages as the health left.
 */
#include "game/actors/EnemyBase.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/Hero.h"
#include "game/core/KindTable.h"
#include "game/core/LevelServices.h"

namespace {
// Within this many points of the hero's x a follower stands still.
constexpr float kFollowBand = 10;
}  // namespace

EnemyBase::~EnemyBase() {
    if (!isSummoned) return;
    // The level clears `gameLayer` when it goes away, before its lists release their enemies, so
    // an enemy outliving its level tells nobody.
    if (LevelServices* level = LevelServices::running(); level && level == gameContent) level->subZHaoHuanNum();
    engine::log("subzhaohuan");
}

// The kind's data must be loaded before the listeners are set up, because the attacking kinds
// check the loaded skeleton there.
bool EnemyBase::initEnemy(BaseArmatureType type, bool walking) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    initListener();
    if (walking) move();
    else idle();
    return true;
}

Hero* EnemyBase::hero() const { return gameContent ? gameContent->getMyHero() : nullptr; }

void EnemyBase::attack() {
    if (changeState(State_Attack) && skeleton) skeleton->setAnimation(0, "attack", false);
}

bool EnemyBase::isFaceLeft() { return getScaleX() > 0; }

void EnemyBase::setFaceLeft(bool left) { setScaleX(left ? 1.0f : -1.0f); }

void EnemyBase::checkKillHero() {
    Hero* h = hero();
    // damages holds hurt not yet taken from hp as a negative number: hp 3 with damages -3 leaves
    // 0, a kill.
    if (!h || h->hp + h->damages > 0) return;
    if (KindTable::armatureHas(getMyBaseArmatureType(), Kind_CountsHeroKills))
        gameContent->addAchievementDataCount("CJ11", 1);
}

void EnemyBase::ai(float) {
    refreshCurrentBodyRect();
    Hero* h = hero();
    const ArmatureKind* kind = KindTable::armature(getMyBaseArmatureType());
    if ((kind && kind->has(Kind_Harmless)) || !h || h->isInvincible) return;
    if (!getBodyRect(kBodyBox).intersectsRect(h->getBodyRect(kBodyBox))) return;
    if (kind && kind->contactCounter) gameContent->addAchievementDataCount(kind->contactCounter, 1);
    h->dealHurt(ATTACK);
    checkKillHero();
}

void EnemyBase::commonAttack() {
    Hero* h = hero();
    if (!h || h->isInvincible) return;
    if (!getBodyRect(kAttackBox).intersectsRect(h->getBodyRect(kBodyBox))) return;
    h->dealHurt(ATTACK);
    checkKillHero();
}

// Flags change only at or past an end and hold in between: with ends at 100 and 300, an enemy at
// 305 turns left and keeps left until 100.
void EnemyBase::moveAction() {
    if (getActionState() == State_Attack || !canPatrol) return;
    const engine::Vec2& p = getPosition();
    if (speed.x != 0) {
        if (p.x >= endPos.x) {
            isMoveLeft = true;
            isMoveRight = false;
        } else if (p.x <= startPos.x) {
            isMoveRight = true;
            isMoveLeft = false;
        }
    } else if (speed.y != 0) {
        if (p.y >= endPos.y) {
            isMoveDown = true;
            isMoveUp = false;
        } else if (p.y <= startPos.y) {
            isMoveUp = true;
            isMoveDown = false;
        }
    }
}

void EnemyBase::steer() {
    if (getActionState() == State_Attack) {
        velocity = engine::Vec2(0, 0);
    } else if (isMoveLeft) {
        velocity.x = -speed.x;
        faceTo(Direction_Left);
    } else if (isMoveRight) {
        velocity.x = speed.x;
        faceTo(Direction_Right);
    } else if (isMoveUp) {
        velocity.y = speed.y;
    } else if (isMoveDown) {
        velocity.y = -speed.y;
    } else {
        // With no flag set the enemy moves at speed itself, so followHero must zero speed to make
        // it stand.
        velocity = speed;
        idle();
    }
    if (isMoveLeft || isMoveRight) goDirectionAni();
}

// A hero at 200 leaves it standing from 190 to 210; outside that band speed is restored, since the
// band zeroed it.
void EnemyBase::followHero(const Hero& h) {
    const float x = getPositionX(), hx = h.getPositionX();
    if (x > hx + kFollowBand) {
        isMoveLeft = true;
        isMoveRight = false;
        faceTo(Direction_Left);
        speed = baseSpeed;
    } else if (x < hx - kFollowBand) {
        isMoveRight = true;
        isMoveLeft = false;
        faceTo(Direction_Right);
        speed = baseSpeed;
    } else {
        isMoveLeft = isMoveRight = false;
        speed = engine::Vec2(0, 0);
    }
}

void EnemyBase::steerWithinRange(float dt) {
    steer();
    nextPosition = getPosition() + velocity * dt;
    // std::clamp needs its low bound first, so min and max allow patrol points given in either
    // order.
    nextPosition.x = std::clamp(nextPosition.x, std::min(startPos.x, endPos.x), std::max(startPos.x, endPos.x));
}

void EnemyBase::updatePos(float dt) {
    ai(dt);
    steer();
    nextPosition = getPosition() + velocity * dt;
    setPosition(nextPosition);
}
