// What happens when the hero's weapon breaks a box or opens a gold chest (the clearing pass calls
// destroy() on the marked trap).
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/core/HeroContact.h"
#include "game/core/KindTable.h"
#include "game/core/LevelServices.h"
#include "game/hazards/CommonPitfall.h"
#include "game/hazards/PitfallArt.h"

namespace {
// Runs `action` on `sprite`, then takes it away.
void playThenRemove(engine::Sprite* sprite, engine::FiniteTimeAction* action) {
    sprite->runAction(
        engine::Sequence::create(action, engine::CallFunc::create([sprite] { sprite->removeFromParent(); })));
}
}  // namespace

void CommonPitfall::breakBox() {
    // The burst goes beside the box in the object layer, so it outlives the box.
    if (Node* layer = getParent()) {
        engine::Sprite* burst = pitfallart::frameSprite("boom_woodbox_0002.png");
        burst->setPosition(getCenterPos());
        layer->addChild(burst, getLocalZOrder() + 100);
        playThenRemove(burst, pitfallart::frames("boom_woodbox_000%d.png", 2, 8, 0.1f, false, false));
    }
    if (gameContent) {
        if (type == Destroy_All_Box) gameContent->destroyAllScreen();
        else gameContent->dropCoins(KindTable::dropRowOfTrap(type), getPosition());
    }
    Pitfall::destroy();
}

void CommonPitfall::openChest() {
    if (Node* layer = getParent()) {
        engine::Sprite* open = pitfallart::frameSprite("baoxiang_open.png");
        open->setPosition(getCenterPos());
        layer->addChild(open, getLocalZOrder());
        playThenRemove(open, engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeOut::create(0.5f)));

        engine::Sprite* glow = pitfallart::frameSprite("eff_xuanguang.png");
        glow->setPosition(getCenterPos());
        HeroContact* hero = gameContent ? gameContent->getHeroContact() : nullptr;
        layer->addChild(glow, hero ? hero->zOrder() : getLocalZOrder());
        playThenRemove(glow, engine::Spawn::create(engine::FadeOut::create(1.5f), engine::ScaleTo::create(1.5f, 5.0f),
                                                   engine::RotateBy::create(1.5f, 360.0f)));
    }
    engine::log("delete pitfall");
    if (gameContent) gameContent->setGoldChestName(name);
    Pitfall::destroy();
}
