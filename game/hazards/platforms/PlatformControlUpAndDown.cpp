#include "game/hazards/platforms/PlatformControlUpAndDown.h"

#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"

PlatformControlUpAndDown* PlatformControlUpAndDown::create(PlatformType type) {
    return engine::createAutoreleased<PlatformControlUpAndDown>(type);
}

void PlatformControlUpAndDown::ai(float dt) {
    if (isActivated) {
        PlatformUpAndDown::ai(dt);
        return;
    }
    Hero* h = hero();
    if (h && switchSprite && h->getBodyRect(BaseArmature::kBodyBox).intersectsRect(switchSprite->getBoundingBox())) {
        switchSprite->setSpriteFrame("button_yes.png");
        isActivated = true;
    }
    dx = dy = 0;
    PlatformBase::ai(dt);
}
