#include "game/hazards/platforms/PlatformControlLeftAndRight.h"

#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"

PlatformControlLeftAndRight* PlatformControlLeftAndRight::create(PlatformType type) {
    return engine::createAutoreleased<PlatformControlLeftAndRight>(type);
}

void PlatformControlLeftAndRight::ai(float dt) {
    if (isActivated) {
        PlatformLeftAndRight::ai(dt);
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
