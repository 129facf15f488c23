/*
 * Builds, places and switches the flame sprite for the traps that spit fire. addFlame() puts the
 * flame beside the trap in the same parent, not inside it, so turn() has to rotate and move both.
 * lightUp() and putOut() change scale, actions and visibility together, and burns() reads that
 * visibility, so a flame that is out does not hurt.
 */
#include "game/hazards/FireJet.h"

#include <cmath>

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/core/HeroContact.h"
#include "game/core/Pitfall.h"
#include "game/hazards/PitfallArt.h"

namespace firejet {

// A sequence needs actions that end, so the endless flicker is started from a callback after 5 x
// 0.05 = 0.25 s. Run the result on the same sprite that was passed in, as the callback starts the
// flicker there.
engine::Action* flameAnimation(engine::Sprite* flame) {
    // The flaring start plays once; the steady flicker then loops as its own action.
    return engine::Sequence::create(
        pitfallart::frames("huoyan%d.png", 1, 5, 0.05f, false, false), engine::CallFunc::create([flame] {
            flame->runAction(
                engine::RepeatForever::create(pitfallart::frames("huoyan%d.png", 3, 5, 0.1f, false, false)));
        }));
}

engine::Sprite* addBase(Pitfall* trap, int tag) {
    engine::Sprite* base = pitfallart::frameSprite("fire_base.png");
    const engine::Size s = base->getContentSize();
    trap->height = s.height;
    trap->width = s.width;
    base->setPosition(0, 0);
    trap->addChild(base, 1, tag);
    return base;
}

engine::Sprite* addFlame(Pitfall* trap) {
    engine::Sprite* flame = pitfallart::frameSprite("huoyan1.png");
    flame->runAction(flameAnimation(flame));
    flame->setAnchorPoint({0.5f, 0});
    // Position and parent are read once, so the trap must have both before this call.
    flame->setPosition(trap->getPosition());
    if (engine::Node* layer = trap->getParent()) layer->addChild(flame, trap->getLocalZOrder() + 1);
    return flame;
}

void turn(Pitfall* trap, DirectionType direction, engine::Sprite* flame) {
    float angle = 0;
    engine::Vec2 shift;
    switch (direction) {
    case Direction_Left:
        angle = -90;
        shift = {16, 0};
        break;
    case Direction_Right:
        angle = 90;
        shift = {12, 0};
        break;
    case Direction_Up:
        angle = 0;
        shift = {0, 12};
        break;
    case Direction_Down:
        angle = 180;
        shift = {0, 16};
        break;
    }
    trap->setRotation(angle);
    // With no flame only the angle changes and the trap stays where it is.
    if (!flame) return;
    flame->setRotation(angle);
    // The shift is added to the current position, so a second call would move the trap again:
    // facing up, y 64 becomes 76, then 88.
    trap->setPosition(trap->getPosition() + shift);
    flame->setPosition(trap->getPosition());
}

void lightUp(engine::Sprite* flame) {
    if (!flame) return;
    flame->setScale(1.0f);
    flame->setSpriteFrame("huoyan1.png");
    // The old actions go first, or an earlier flicker would run alongside the new start.
    flame->stopAllActions();
    flame->runAction(flameAnimation(flame));
    flame->setVisible(true);
}

void putOut(engine::Sprite* flame) {
    if (!flame) return;
    flame->setScale(0);
    flame->stopAllActions();
    flame->setVisible(false);
}

bool burns(const engine::Sprite* flame, HeroContact* hero) {
    // The null test comes first, so a true result also tells the caller that hero can be used.
    if (!flame || !hero || !flame->isVisible() || hero->trapProof() || hero->invincible()) return false;
    return hero->bodyBox().intersectsRect(flame->getBoundingBox());
}

float checkedTime(float seconds, const Pitfall* trap, const char* what) {
    // NaN and both infinities become 0, while negative values pass unchanged. Comparisons with NaN
    // are false, so a NaN limit could leave a trap stuck in one phase.
    if (std::isfinite(seconds)) return seconds;
    const engine::Vec2& p = trap->getPosition();
    engine::log("trap type %d at (%g, %g): %s is not a number; 0 used", static_cast<int>(trap->type), p.x, p.y, what);
    return 0;
}

}  // namespace firejet
