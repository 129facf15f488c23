/*
 * Switches a trap between an idle and an attacking phase, each with its own timer and length. It
 * serves two kinds: thorns, which are child sprites shown or hidden, and a flame that the firejet
 * functions keep in the trap's parent. ai() moves the phase on first and tests the hero
 * afterwards, so a hit goes by the phase just entered. For a jet, setGameContent() must come
 * before resetRot(), which needs the flame to shift the trap.
 */
#include "game/hazards/FirePitfall.h"

#include "engine/scene/Sprite.h"
#include "game/core/HeroContact.h"
#include "game/core/LevelServices.h"
#include "game/hazards/FireJet.h"
#include "game/hazards/PitfallArt.h"

FirePitfall* FirePitfall::createWithType(PitfallType type) {
    auto* trap = new FirePitfall();
    if (trap->init() && trap->initPitfall(type)) {
        trap->autorelease();
        return trap;
    }
    delete trap;
    return nullptr;
}

bool FirePitfall::initPitfall(PitfallType t) {
    setMyPitfallType(t);
    if (t == H_Thorns) {
        const engine::Size s = pitfallart::frameSize("dici_no_blood.png");
        height = s.height;
        width = s.width;
        engine::Sprite* base = pitfallart::frameSprite("dici_base.png");
        const engine::Size b = base->getContentSize();
        base->setPosition(b.width / 2, b.height / 2);
        addChild(base, 1);
        thornSprite = pitfallart::frameSprite("dici_no_blood.png");
        thornSprite->setAnchorPoint({0.5f, 0});
        // The blades are anchored at their foot, so this stands them on the base's top edge.
        thornSprite->setPosition(base->getPositionX(), base->getPositionY() + b.height / 2);
        addChild(thornSprite, 1);
    } else if (t == Fire) {
        baseSprite = firejet::addBase(this, kBaseTag);
    }
    return true;
}

void FirePitfall::setTimes(float idle, float attackLength) {
    idleTime = firejet::checkedTime(idle, this, "\"IDLE_TIME\"");
    attackTime = firejet::checkedTime(attackLength, this, "\"AT_TIME\"");
}

void FirePitfall::setGameContent(LevelServices* layer) {
    Pitfall::setGameContent(layer);
    // Thorns get their sprites in initPitfall(); the flame waits until here because it goes into
    // the trap's parent.
    if (type != Fire) return;
    fireSprite = firejet::addFlame(this);
    idle();
}

engine::Action* FirePitfall::getFireAni() { return firejet::flameAnimation(fireSprite); }

// Thorns pass no flame, so turn() changes their angle but not their position.
void FirePitfall::resetRot() { firejet::turn(this, direction, type == Fire ? fireSprite : nullptr); }

void FirePitfall::attack() {
    if (type == H_Thorns) {
        if (thornSprite) thornSprite->setVisible(true);
    } else {
        firejet::lightUp(fireSprite);
    }
}

void FirePitfall::idle() {
    if (type == H_Thorns) {
        if (thornSprite) thornSprite->setVisible(false);
    } else {
        firejet::putOut(fireSprite);
    }
}

void FirePitfall::ai(float dt) {
    if (isIdle) {
        idleTimer += dt;
        if (idleTimer >= idleTime) {
            // The timer of the phase being entered starts from zero. With idle 2 and attack 1 the
            // trap repeats about every 3 s, wherever the hero is.
            attackTimer = 0;
            isAttacking = true;
            isIdle = false;
            attack();
        }
    } else if (isAttacking) {
        attackTimer += dt;
        if (attackTimer >= attackTime) {
            idleTimer = 0;
            isIdle = true;
            isAttacking = false;
            idle();
        }
    }

    HeroContact* hero = gameContent ? gameContent->getHeroContact() : nullptr;
    if (!hero) return;
    if (type == H_Thorns) {
        // Thorns hurt only in the attacking phase; for the flame, firejet::burns() gets the same
        // effect from its visibility.
        if (!isAttacking || hero->trapProof() || hero->invincible()) return;
        if (!hero->bodyBox().intersectsRect(getBoundingBox())) return;
        // Like the fixed spikes: several strips together hurt once a frame, and they stay bloody.
        if (hero->trapHurtReady()) {
            hero->dealHurt(getATTACK());
            hero->trapHurtReady() = false;
        }
        if (thornSprite) thornSprite->setSpriteFrame("dici_blood.png");
    } else if (firejet::burns(fireSprite, hero)) {
        hero->dealHurt(getATTACK());
    }
}
