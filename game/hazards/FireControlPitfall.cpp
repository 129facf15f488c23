/*
 * Steps one timer through a repeating cycle and shows a flame during the burn part of it.
 * setGameContent() creates the flame in the trap's parent and puts it out; ai() then advances
 * loopTimer, switches between attack() and idle(), and burns a hero who touches the flame. The
 * sprite work is left to the firejet functions.
 */
#include "game/hazards/FireControlPitfall.h"

#include "engine/scene/Sprite.h"
#include "game/core/HeroContact.h"
#include "game/core/LevelServices.h"
#include "game/hazards/FireJet.h"

FireControlPitfall* FireControlPitfall::createWithType(PitfallType type) {
    auto* trap = new FireControlPitfall();
    if (trap->init() && trap->initPitfall(type)) {
        trap->autorelease();
        return trap;
    }
    delete trap;
    return nullptr;
}

bool FireControlPitfall::initPitfall(PitfallType t) {
    setMyPitfallType(t);
    baseSprite = firejet::addBase(this, kBaseTag);
    return true;
}

void FireControlPitfall::setTimes(float point, float burn, float loop) {
    attackPoint = firejet::checkedTime(point, this, "\"AT_POINT\"");
    attackTime = firejet::checkedTime(burn, this, "\"AT_TIME\"");
    loopTime = firejet::checkedTime(loop, this, "\"LOOP_TIME\"");
}

void FireControlPitfall::setGameContent(LevelServices* layer) {
    Pitfall::setGameContent(layer);
    fireSprite = firejet::addFlame(this);
    idle();
}

engine::Action* FireControlPitfall::getFireAni() { return firejet::flameAnimation(fireSprite); }

void FireControlPitfall::resetRot() { firejet::turn(this, direction, fireSprite); }

void FireControlPitfall::attack() {
    // ai() calls this on every burning frame; without the flag the flame would keep restarting its
    // animation.
    if (isBurningShown) return;
    isBurningShown = true;
    firejet::lightUp(fireSprite);
}

void FireControlPitfall::idle() {
    if (isIdleShown) return;
    isIdleShown = true;
    firejet::putOut(fireSprite);
}

void FireControlPitfall::ai(float dt) {
    loopTimer += dt;
    if (loopTimer >= loopTime) {
        loopTimer = 0;
        return;
    }
    // With point 1, burn 0.5 and loop 3 the jet burns from 1 s to 1.5 s of each cycle. Clearing
    // the other state's flag lets its method act at the next change.
    if (loopTimer >= attackPoint && loopTimer < attackPoint + attackTime) {
        isIdleShown = false;
        attack();
    } else {
        isBurningShown = false;
        idle();
    }
    HeroContact* hero = gameContent ? gameContent->getHeroContact() : nullptr;
    // The method attack() hides the inherited member of that name, so the damage is read with
    // getATTACK().
    if (firejet::burns(fireSprite, hero)) hero->dealHurt(getATTACK());
}
