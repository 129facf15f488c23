/*
 * Asks whether to replay from the record point for a price in coins, and acts on the answer.
 * initUis() shows the price and the balance, then hands both buttons to a FocusNavigator. onYes()
 * either takes the price and restarts the level, or puts the shop and a message on the level's
 * layer and removes the dialog. onNo() only removes it.
 */
#include "game/ui/SelectResetDialog.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/LevelServices.h"
#include "game/core/SceneFlow.h"
#include "game/core/SceneTable.h"
#include "game/core/VisibleRect.h"
#include "game/data/UserData.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/LevelExits.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

SelectResetDialog* SelectResetDialog::create() { return engine::createAutoreleased<SelectResetDialog>(); }

bool SelectResetDialog::init() {
    if (!initDialog("SelectResetDialog")) return false;
    price = kPrice;
    return true;
}

SelectResetDialog* SelectResetDialog::showOn(LevelServices* level) { return openOn<SelectResetDialog>(level, 1000000); }

void SelectResetDialog::initUis() {
    // Read from the parent, so the dialog must already be attached here. A parent that is not a
    // LevelServices leaves this null, which onYes() and showMsg() check for.
    level = dynamic_cast<LevelServices*>(getParent());
    const engine::Rect v = VisibleRect::getVisibleRect();
    const Vec2 c(v.getMidX(), v.getMidY());
    engine::Sprite* shade = UiKit::shade(v);
    shade->setOpacity(200);
    addChild(shade);

    engine::Sprite* panel = UiKit::sprite("over_bg.png");
    panel->setPosition(c);
    panel->setScale(0.9f, 0.8f);
    addChild(panel);

    // The fixed text takes 75 characters; a three-digit price and a ten-digit balance bring it to
    // 88 plus the terminator. snprintf would cut longer text, not overrun.
    char question[100];
    // Shown as none when an edited save holds a balance below zero.
    std::snprintf(question, sizeof question,
                  "Do you wang to start from record point? \n cost %d coins! \n(you have %d coins) \n", price,
                  std::max(0, UserData::getInstance()->getCurrentCoins()));
    engine::Label* text = UiKit::label(question, 35);
    text->setAlignment(engine::TextHAlignment::CENTER);
    text->setPosition(panel->getPositionX(), panel->getPositionY() + 40);
    text->setName("question");
    addChild(text);
    UiKit::fitWidth(text, panel->getBoundingBox().size.width - 60);

    // The answers under the question, inside the panel.
    engine::MenuItemSprite* yes = UiKit::pillButton("Yes", 36, "yes", [this] { onYes(); });
    engine::MenuItemSprite* no = UiKit::pillButton("No", 36, "no", [this] { onNo(); });
    engine::Menu* menu = engine::Menu::create(yes, no);
    menu->alignItemsHorizontallyWithPadding(60);
    menu->setScale(0.8f);
    menu->setPosition(text->getPositionX(), panel->getPositionY() - panel->getBoundingBox().size.height * 0.5f + 64);
    addChild(menu);

    navigator = FocusNavigator::attachTo(this, true);
    navigator->add(yes);
    navigator->add(no);
    // Focus starts on No, so a confirm pressed straight away spends nothing.
    navigator->focus(no);
    navigator->setBack([this] { onNo(); });
}

void SelectResetDialog::onYes() {
    UserData* data = UserData::getInstance();
    MyAudioManager* audio = MyAudioManager::getInstance();
    // The balance must exceed the price: 201 coins pay 200 and leave 1, while exactly 200 gives 0
    // here and goes to the shop.
    if (data->getCurrentCoins() - price > 0) {
        data->addCurrentCoins(-price);
        isStartFromRecord = true;
        audio->playEffect("click_02.wav");
        audio->stopMusic();
        LevelExits::restartLevel();
        return;
    }
    audio->playEffect("click_02.wav");
    if (level)
        if (engine::Node* shop = SceneTable::createLayer("ShopLayer")) {
            shop->setPosition(0, VisibleRect::getVisibleRect().size.height * 0.1f);
            level->getLevelLayer()->addChild(shop, 1000001);
        }
    // Before the removal, because showMsg() reads this dialog's level and the dialog may be
    // destroyed once it leaves its parent.
    showMsg(kNoGoldMessage);
    removeFromParent();
}

void SelectResetDialog::onNo() { removeFromParent(); }

void SelectResetDialog::showMsg(const std::string& text) {
    const engine::Size vs = VisibleRect::getVisibleRect().size;
    UiKit::fadingMessage(level ? level->getLevelLayer() : this, text, 40, Vec2(vs.width * 0.5f, vs.height * 0.1f - 10),
                         1000001, true);
}
