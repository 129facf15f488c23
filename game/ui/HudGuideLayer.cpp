/*
 * Runs the timed tutorial of the level controls and holds the level still meanwhile. showOn checks
 * that the guide is due, hides the hero, stops the level layer's update, moves the map away and
 * gives the overlay its six points. A delayed action then brings the map and the hero back and
 * restarts the update.
 */
#include "game/ui/HudGuideLayer.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/actors/Hero.h"
#include "game/core/LevelServices.h"
#include "game/core/VisibleRect.h"
#include "game/data/UserData.h"
#include "game/ui/HudLayer.h"
#include "game/world/GameMap.h"

using engine::Vec2;

HudGuideLayer* HudGuideLayer::create() { return engine::createAutoreleased<HudGuideLayer>(); }

bool HudGuideLayer::init() {
    // Six steps 2 seconds apart fire at 0, 2, 4, 6, 8 and 10 s; the extra call at 12 s finds count
    // at 6 and ends the guide. These numbers must agree with the 12 s delay in showOn.
    if (!initGuide({200, 1.4f, false, 0.4f, "h2", "h", 6, 2, 12})) return false;
    setName("HudGuideLayer");
    return true;
}

void HudGuideLayer::markFinished() {
    UserData* data = UserData::getInstance();
    if (!data->isGuideHud()) data->setGuideHud(true);
}

HudGuideLayer* HudGuideLayer::showOn(LevelServices* level) {
    if (!level || !isEnabled() || UserData::getInstance()->isGuideHud()) return nullptr;
    engine::Node* layer = level->getLevelLayer();
    if (!layer) return nullptr;
    HudGuideLayer* guide = create();
    if (!guide) return nullptr;
    if (Hero* hero = level->getMyHero()) hero->setVisible(false);
    layer->addChild(guide, kTag, kTag);
    // The map shows its far part while the controls are explained; the level waits meanwhile.
    layer->unscheduleUpdate();
    GameMap* map = level->getGameMap();
    if (map) map->setPosition(-3100, 250);
    // In the order of the captions: left, right, jump, attack, the counters, pause.
    std::vector<Vec2> points;
    if (HudLayer* hud = level->getHud()) {
        Vec2 pauseAt = VisibleRect::rightTop();
        if (hud->pauseItem) pauseAt = hud->pauseItem->convertToWorldSpace(hud->pauseItem->getAnchorPointInPoints());
        points = {hud->leftPos, hud->rightPos, hud->jumpPos, hud->attackPos, hud->chestPos, pauseAt};
    } else {
        points.assign(6, VisibleRect::center());
    }
    guide->showButtonsInfo(points);
    // Runs on the level's own map, so it goes with the level.
    auto resume = engine::CallFunc::create([level, layer] {
        if (Hero* hero = level->getMyHero()) hero->setVisible(true);
        layer->scheduleUpdate();
    });
    // Either way play resumes at 12.3 s: 12 s of waiting and 0.3 s of sliding, or one delay of the
    // same length without a map.
    if (map)
        map->runAction(
            engine::Sequence::create(engine::DelayTime::create(12), engine::MoveTo::create(0.3f, Vec2::ZERO), resume));
    else layer->runAction(engine::Sequence::create(engine::DelayTime::create(12.3f), resume));
    return guide;
}
