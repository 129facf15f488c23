/*
 * Lets a group of switches open their doors together. The switches share the level's list: each
 * one's ai marks itself on the hero's touch, and the one that completes the set flags them all as
 * clear and empties the list. The tiles go only in destroy, which also fades out the switch and
 * its indicator.
 */
#include "game/hazards/TwoKeyPitfall.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Sprite.h"
#include "game/core/HeroContact.h"
#include "game/core/LevelServices.h"
#include "game/hazards/PitfallArt.h"
#include "game/world/GameMap.h"

TwoKeyPitfall* TwoKeyPitfall::createWithType(PitfallType t) {
    auto* trap = new TwoKeyPitfall();
    if (trap->init() && trap->initPitfall(t)) {
        trap->autorelease();
        return trap;
    }
    delete trap;
    return nullptr;
}

bool TwoKeyPitfall::initPitfall(PitfallType t) {
    setMyPitfallType(t);
    attack = 1;
    isActivated = false;
    setCascadeOpacityEnabled(true);  // the switch fades out as a whole
    engine::Sprite* key = pitfallart::frameSprite("twokey.png");
    const engine::Size s = key->getContentSize();
    height = s.height;
    width = s.width;
    key->setPosition(s.width / 2, s.height / 2);
    addChild(key, 1, 100);
    return true;
}

void TwoKeyPitfall::initDatas() {
    Node* layer = getParent();
    if (!layer) return;
    indicator = pitfallart::frameSprite("button_yes.png");
    // Centred over the switch: an indicator 20 high has its middle 12 above the switch's top,
    // leaving a gap of 2. It starts fully transparent and is faded in by ai.
    indicator->setPosition(getPositionX() + width / 2,
                           getPositionY() + height + indicator->getContentSize().height * 0.6f);
    indicator->setOpacity(0);
    layer->addChild(indicator, getLocalZOrder());
}

void TwoKeyPitfall::ai(float) {
    // Activation is one-way: a touched switch stays active after the hero leaves and is not tested
    // again.
    if (isActivated || !gameContent) return;
    HeroContact* hero = gameContent->getHeroContact();
    if (!hero || !hero->bodyBox().intersectsRect(keyRect)) return;
    isActivated = true;
    if (indicator) indicator->runAction(engine::FadeIn::create(0.5f));
    auto& keys = gameContent->getTwoKeyPitfalls();
    size_t active = 0;
    for (auto& k : keys) active += k->isActivated ? 1 : 0;
    // This switch is already in the count: with two switches, the first touch gives 1 of 2 and
    // stops here, the second gives 2 and releases both.
    if (active < keys.size()) return;
    for (auto& k : keys) k->isClear = true;
    keys.clear();
}

void TwoKeyPitfall::destroy() {
    if (GameMap* map = gameContent ? gameContent->getGameMap() : nullptr) map->removeTiles(keyRect);
    // The callback works on a local copy because the member is nulled at once. The tiles vanish
    // immediately, while both pictures hold for 0.5 s, fade for 0.5 s and then remove themselves.
    engine::Sprite* shown = indicator;
    indicator = nullptr;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this, shown] {
            if (shown)
                shown->runAction(engine::Sequence::create(
                    engine::FadeOut::create(0.5f), engine::CallFunc::create([shown] { shown->removeFromParent(); })));
            runAction(engine::Sequence::create(engine::FadeOut::create(0.5f),
                                               engine::CallFunc::create([this] { removeFromParent(); })));
        })));
}
