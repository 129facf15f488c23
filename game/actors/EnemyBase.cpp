#include "game/actors/EnemyBase.h"

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/Hero.h"
#include "game/level/GameLayer.h"

EnemyBase::~EnemyBase() {
    if (!isSummoned) return;
    // The level clears `gameLayer` when it goes away, before its lists release their enemies, so
    // an enemy outliving its level tells nobody.
    if (gameLayer && gameLayer == gameContent) gameLayer->subZHaoHuanNum();
    engine::log("subzhaohuan");
}

Hero* EnemyBase::hero() const { return gameContent ? gameContent->getMyHero() : nullptr; }

void EnemyBase::attack() {
    if (changeState(State_Attack) && skeleton) skeleton->setAnimation(0, "attack", false);
}

bool EnemyBase::isFaceLeft() { return getScaleX() > 0; }

void EnemyBase::setFaceLeft(bool left) { setScaleX(left ? 1.0f : -1.0f); }

void EnemyBase::checkKillHero() {
    Hero* h = hero();
    if (!h || h->hp + h->damages > 0) return;
    const BaseArmatureType t = getMyBaseArmatureType();
    if (t == Spider || t == Computer || t == Orc_Boss) gameContent->addAchievementDataCount("CJ11", 1);
}

void EnemyBase::ai(float) {
    refreshCurrentBodyRect();
    Hero* h = hero();
    if (getMyBaseArmatureType() == E_Trap || !h || h->isInvincible) return;
    if (!getBodyRect(kBodyBox).intersectsRect(h->getBodyRect(kBodyBox))) return;
    if (getMyBaseArmatureType() == E_Robot) gameContent->addAchievementDataCount("CJ1", 1);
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
        velocity = speed;
        idle();
    }
    if (isMoveLeft || isMoveRight) goDirectionAni();
}

void EnemyBase::updatePos(float dt) {
    ai(dt);
    steer();
    nextPosition = getPosition() + velocity * dt;
    setPosition(nextPosition);
}
