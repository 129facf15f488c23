/*
 * Builds what sets the house's display apart from a level's and leaves the rest to HudLayer.
 * initDatas switches the mini map off, initTopBanner adds nothing, and initSpecails puts a share
 * and a back button near the top of the screen. A share press goes through share() to the
 * delegate, while a press on back replaces the running scene directly.
 */
#include "game/house/HouseHudLayer.h"

#include "engine/core/Director.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/VisibleRect.h"
#include "game/house/HouseLayer.h"
#include "game/menus/GameWorldMenu.h"
#include "game/ui/UiKit.h"

HouseHudLayer* HouseHudLayer::create() { return engine::createAutoreleased<HouseHudLayer>(); }

void HouseHudLayer::initUIs() { HudLayer::initUIs(); }

void HouseHudLayer::initDatas() {
    // The base set-up runs first, so that the mini map setting below has the last word.
    HudLayer::initDatas();
    isMiniMapEnabled = false;  // no mini map, and so nothing to do each frame
}

void HouseHudLayer::initTopBanner() {}

void HouseHudLayer::initSpecails() {
    const engine::Size vs = VisibleRect::getVisibleRect().size;
    engine::MenuItemSprite* shareItem = engine::MenuItemSprite::create(
        UiKit::sprite("share_up.png"), UiKit::sprite("share_p.png"), [this](engine::Ref*) {
            MyAudioManager::getInstance()->playEffect("photo.mp3");
            share();
        });
    shareItem->setName("share");
    const engine::Size s = shareItem->getContentSize();
    engine::Menu* shareMenu = engine::Menu::create(shareItem);
    shareMenu->setPosition(s.width, vs.height - s.height * 0.6f);
    addChild(shareMenu);

    engine::MenuItemSprite* back = engine::MenuItemSprite::create(
        UiKit::sprite("house_back_up.png"), UiKit::sprite("house_back_p.png"), [](engine::Ref*) {
            MyAudioManager::getInstance()->playEffect("click_02.wav");
            engine::Director::getInstance()->replaceScene(GameWorldMenu::createScene());
        });
    back->setName("back");
    const engine::Size b = back->getContentSize();
    engine::Menu* backMenu = engine::Menu::create(back);
    backMenu->setPosition(vs.width - b.width, vs.height - b.height * 0.8f);
    addChild(backMenu);
}

void HouseHudLayer::share() {
    // The delegate is looked up at the press, because HouseLayer sets it after create() has
    // returned. With no delegate, or one that is not a house, the cast gives null and nothing is
    // shared.
    if (auto* house = dynamic_cast<HouseLayer*>(delegate)) house->share();
}
