/*
 * Drives a flying boss whose ai() sets its position directly. It waits for the first shared screen
 * with the hero and stays awake from then on. Each later frame finishes a running attack, flies at
 * the hero if he is beyond attackRange, or else strikes or evens out the height.
 */
#include "game/actors/bosses/EnemyBossMonster.h"

#include <cmath>

#include "game/actors/Hero.h"
#include "game/core/LevelServices.h"

using engine::Vec2;

namespace {
// Within this many points of the hero's x it keeps facing right instead of flickering.
constexpr float kFacingBand = 10;
}  // namespace

EnemyBossMonster* EnemyBossMonster::create(BaseArmatureType type) {
    return engine::createAutoreleased<EnemyBossMonster>(type);
}

bool EnemyBossMonster::init(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    initListener();
    move();
    attackTimer = 0;
    isActivated = false;
    return true;
}

void EnemyBossMonster::onAnimationEnded(const std::string& name) {
    if (name.find("skill") == std::string::npos) return;
    setActionState(State_None);
    attackTimer = 0;
}

void EnemyBossMonster::updatePos(float dt) {
    if (!canFight()) return standStill();
    refreshCurrentBodyRect();  // also while it sleeps: the hero's swing reads where it is
    ai(dt);
}

void EnemyBossMonster::faceHeroInFlight() {
    // With the hero at x 100 it faces left from 110 on and right below that. hero() is not tested
    // here, so call this only after ai() has checked it.
    faceTo(getPositionX() >= hero()->getPositionX() + kFacingBand ? Direction_Left : Direction_Right);
}

void EnemyBossMonster::ai(float dt) {
    Hero* h = hero();
    if (!h || !gameContent) return;
    if (!isActivated) {
        if (gameContent->isInSameScreen(this, h)) isActivated = true;
        return;
    }
    EnemyBase::ai(dt);
    attackTimer += dt;
    if (getActionState() == State_Attack) {
        if (getCurrentFrameType() == Frame_Attack) {
            setCurrentFrameType(Frame_None);
            commonAttack();
        }
        return;
    }
    const Vec2 c = getCenterPoint();
    const Vec2 p = h->getPosition();
    const Vec2 toHero = p - c;
    if (toHero.length() > attackRange) {
        // baseSpeed.x serves as the speed in every direction: 300 points per second over 0.02 s is
        // a step of 6.
        setPosition(getPosition() + toHero.getNormalized() * (baseSpeed.x * dt));
        faceHeroInFlight();
        move();
        return;
    }
    faceHeroNow();
    // The difference is signed, so only a hero too far above prevents the strike; one below passes
    // this test.
    if (p.y - c.y <= kStrikeHeight && attackTimer >= attackInterval) {
        attack();
        return;
    }
    if (std::fabs(h->getCenterPoint().y - c.y) > kStrikeHeight) {
        setPositionY(getPositionY() + toHero.getNormalized().y * baseSpeed.x * dt);
        faceHeroInFlight();
    }
    move();
}
