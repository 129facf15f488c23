/*
 * Moves a beam and its two emitters as one body and hurts the hero on contact while the beam is
 * visible. The second emitter's position and the sweep must be set, and the trap added to its
 * parent, before setGameContent builds the pictures from them; resetRot then turns those pictures.
 * After that, ai goes through a fixed order each frame: turn or start a wait, run the wait, move,
 * test the hero.
 */
#include "game/hazards/LaserPitfall.h"

#include <cmath>

#include "engine/action/Animate.h"
#include "engine/action/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "game/core/HeroContact.h"
#include "game/core/LevelServices.h"
#include "game/hazards/PitfallArt.h"

using engine::Sprite;
using engine::Vec2;

LaserPitfall* LaserPitfall::createWithType(PitfallType type) {
    auto* trap = new LaserPitfall();
    if (trap->init() && trap->initPitfall(type)) {
        trap->autorelease();
        return trap;
    }
    delete trap;
    return nullptr;
}

LaserPitfall::~LaserPitfall() {
    // The glows are the private manager's targets: their actions go before they may.
    unscheduleAllCallbacks();
    if (scheduler_) scheduler_->unscheduleAll();
    if (actions_) actions_->removeAllActions();
}

bool LaserPitfall::initPitfall(PitfallType t) {
    setMyPitfallType(t);
    Sprite* emitter = pitfallart::frameSprite("laser.png");
    emitter->setPosition(0, 0);
    addChild(emitter, 1, kEmitterTag);

    // Time reaches the glows in two steps: the node's "laser_clock" callback feeds this scheduler,
    // which scales dt and feeds the action manager.
    scheduler_.reset(new engine::Scheduler());
    scheduler_->release();  // held by the RefPtr alone
    actions_.reset(new engine::ActionManager());
    actions_->release();
    engine::ActionManager* actions = actions_.get();
    scheduler_->schedule([actions](float dt) { actions->update(dt); }, this, 0, engine::Scheduler::REPEAT_FOREVER, 0,
                         false, "laser_actions");
    engine::Scheduler* own = scheduler_.get();
    schedule([own](float dt) { own->update(dt); }, 0, "laser_clock");
    return true;
}

void LaserPitfall::setWaitTime(float seconds) {
    // Against NaN or positive infinity, waitTimer >= waitTime would never hold and the beam would
    // stay dark. A negative length passes and ends the wait at once, as 0 does.
    if (std::isfinite(seconds)) {
        waitTime = seconds;
        return;
    }
    engine::log("Laser at (%g, %g): \"IDLE_TIME\" is not a number; 0 used", getPositionX(), getPositionY());
    waitTime = 0;
}

// P (300, 64) and E (100, 64) give axis 0, moving left first, with start (100, 64) and end (300,
// 64). Coordinates are compared exactly, and the direction flags are cleared even on a false
// return.
bool LaserPitfall::initSweep(const Vec2& p, const Vec2& e) {
    isMoveLeft = isMoveRight = isMoveUp = isMoveDown = false;
    if (p.y == e.y && p.x != e.x) {
        axis = kHorizontal;
        (p.x > e.x ? isMoveLeft : isMoveRight) = true;
        setStartPos(p.x > e.x ? e : p);
        setEndPos(p.x > e.x ? p : e);
        return true;
    }
    if (p.x == e.x && p.y != e.y) {
        axis = kVertical;
        (p.y > e.y ? isMoveDown : isMoveUp) = true;
        setStartPos(p.y > e.y ? e : p);
        setEndPos(p.y > e.y ? p : e);
        return true;
    }
    return false;
}

Sprite* LaserPitfall::addGlow(Sprite* emitter, float yOffset) {
    Sprite* glow = pitfallart::frameSprite("laser1.png");
    const engine::Size s = emitter->getContentSize();
    glow->setPosition(s.width / 2, s.height / 2 + yOffset);
    emitter->addChild(glow, -1);
    // Five frames of 0.1 s make a half-second loop, which takes 0.2 s at time scale 2.5. Only
    // actions held by the private manager follow that scale.
    actions_->addAction(engine::RepeatForever::create(pitfallart::frames("laser%d.png", 1, 5, 0.1f, false, false)),
                        glow, false);
    return glow;
}

void LaserPitfall::setGameContent(LevelServices* layer) {
    Pitfall::setGameContent(layer);
    Node* objects = getParent();
    anotherSprite = pitfallart::frameSprite("laser.png");
    anotherSprite->setPosition(anotherPos);
    if (objects) objects->addChild(anotherSprite.get(), getLocalZOrder());

    beamSprite = pitfallart::frameSprite("jiguang.png");
    beamSprite->setAnchorPoint({0.5f, 0});
    beamSprite->setPosition(getPosition());
    const float beamHeight = beamSprite->getContentSize().height;
    const float length = std::trunc(getPosition().distance(anotherPos));
    // The beam's lower edge sits on the trap and its height is stretched to the gap: a distance of
    // 250.7 is cut to 250, so a picture 50 high gets scale 5. The check avoids dividing by the
    // zero height of an empty sprite.
    if (beamHeight > 0) beamSprite->setScaleY(length / beamHeight);
    if (objects) objects->addChild(beamSprite.get(), getLocalZOrder() - 1);

    if (auto* own = dynamic_cast<Sprite*>(getChildByTag(kEmitterTag))) glow1 = addGlow(own, 9);
    glow2 = addGlow(anotherSprite.get(), axis == kVertical ? 9 : -9);
}

void LaserPitfall::resetRot() {
    if (!beamSprite || !anotherSprite) return;
    if (axis == kHorizontal) {
        // The beam stands upright; the upper emitter looks down at the lower one.
        anotherSprite->setFlippedY(true);
        if (glow2) glow2->setFlippedY(true);
    } else {
        setRotation(90);
        beamSprite->setRotation(90);
        anotherSprite->setFlippedX(true);
        anotherSprite->setRotation(-90);
    }
}

engine::Rect LaserPitfall::getBoundingBox() const { return Node::getBoundingBox(); }

void LaserPitfall::showGlows(bool on) {
    if (glow1) glow1->setVisible(on);
    if (glow2) glow2->setVisible(on);
}

void LaserPitfall::idle() {
    if (beamSprite) beamSprite->setVisible(false);
    showGlows(false);
}

void LaserPitfall::dealBackCount() {
    // Two calls raise the count to 2; the third resets it and starts the wait. A trap placed
    // exactly on an end spends its first call there, on its first frame.
    if (backCount == 2) {
        backCount = 0;
        isWaiting = true;
    } else {
        ++backCount;
    }
}

void LaserPitfall::ai(float dt) {
    dx = dy = 0;
    const Vec2 at = getPosition();
    // Skipped during a wait: the trap still stands at or past the end and would count another turn
    // every frame.
    if (!isWaiting) {
        if (axis == kHorizontal) {
            if (endPos.x <= at.x) {
                dealBackCount();
                isMoveLeft = true;
                isMoveRight = false;
            } else if (at.x <= startPos.x) {
                dealBackCount();
                isMoveRight = true;
                isMoveLeft = false;
            }
        } else {
            if (endPos.y <= at.y) {
                dealBackCount();
                isMoveDown = true;
                isMoveUp = false;
            } else if (at.y <= startPos.y) {
                dealBackCount();
                isMoveUp = true;
                isMoveDown = false;
            }
        }
    }
    if (isWaiting) {
        idle();
        waitTimer += dt;
        if (waitTimer >= waitTime) {
            waitTimer = 0;
            isWaiting = false;
            if (beamSprite) beamSprite->setVisible(true);
            scheduler_->setTimeScale(1);
        } else if (waitTime - waitTimer < 1) {
            showGlows(true);
            // For a 4 s wait, the scale is 2.5 at 3 s (3 / 4 * 2 + 1) and nears 3 at the end. A
            // wait of 0 takes the branch above, so it never divides here.
            scheduler_->setTimeScale(waitTimer / waitTime * 2 + 1);
        }
    }
    // A fresh test, not an else: the frame that ends the wait already moves, in the direction
    // chosen when the wait began.
    if (!isWaiting) {
        showGlows(true);
        if (axis == kHorizontal) dx = (isMoveLeft ? -kSweepSpeed : isMoveRight ? kSweepSpeed : 0) * dt;
        else dy = (isMoveUp ? kSweepSpeed : isMoveDown ? -kSweepSpeed : 0) * dt;
    }
    const Vec2 step(dx, dy);
    setPosition(at + step);
    if (beamSprite) beamSprite->setPosition(beamSprite->getPosition() + step);
    if (anotherSprite) anotherSprite->setPosition(anotherSprite->getPosition() + step);

    HeroContact* hero = gameContent ? gameContent->getHeroContact() : nullptr;
    if (!hero || !beamSprite || !beamSprite->isVisible() || hero->invincible()) return;
    if (hero->bodyBox().intersectsRect(beamSprite->getBoundingBox())) hero->dealHurt(getATTACK());
}
