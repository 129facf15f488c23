/*
 * Builds the shop's panel and switches between its three lists. init creates a TableViewLayer per
 * tab, then the balance, the tab buttons and the close button; a tab button carries its number,
 * which onNavBar reads back and passes to setVisibleBuyLayer. The lists do the selling and call
 * updateCoins here afterwards. Tabs count from 1, while the arrays behind them count from 0. Until
 * the shop tutorial is done, opening the shop and choosing the hero tab also move its pointer.
 */
#include "game/shop/ShopLayer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/CoinsShown.h"
#include "game/core/VisibleRect.h"
#include "game/data/UserData.h"
#include "game/shop/CustomTableViewCell.h"
#include "game/shop/ShopTexts.h"
#include "game/shop/TableViewLayer.h"
#include "game/ui/ShopGuideLayer.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

namespace {
const engine::Color3B kTitleOn(222, 222, 222), kTitleOff(170, 170, 170);

// Carries a tab number as a button's user object, which has to be a Ref.
class TabMsg : public engine::Ref {
public:
    explicit TabMsg(int n) : text(std::to_string(n)) {}
    std::string text;
};
// A sender that is no node or carries no TabMsg gives 0. No tab has that number, so
// setVisibleBuyLayer ignores it.
int tabOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    auto* msg = node ? dynamic_cast<TabMsg*>(node->getUserObject()) : nullptr;
    return msg ? std::atoi(msg->text.c_str()) : 0;
}
}  // namespace

ShopLayer* ShopLayer::create() { return engine::createAutoreleased<ShopLayer>(); }

bool ShopLayer::init() {
    if (!Layer::init()) return false;
    setName("ShopLayer");
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("common/common.plist", "common/common.pvr.ccz");
    // The cards' pictures; a level's result dialog opens the shop without the chapter menu's sheets.
    if (!frames->isSpriteFramesWithFileLoaded("shop/shop.plist"))
        frames->addSpriteFramesWithFile("shop/shop.plist", "shop/shop.pvr.ccz");
    if (!frames->isSpriteFramesWithFileLoaded("game_ui/game_ui.plist"))
        frames->addSpriteFramesWithFile("game_ui/game_ui.plist", "game_ui/game_ui.pvr.ccz");

    const engine::Rect v = VisibleRect::getVisibleRect();
    background = UiKit::sprite("shop_bg.png");
    background->setPosition(v.getMidX(), v.getMidY());
    addChild(background, 0);
    coinHolder = engine::Layer::create();
    addChild(coinHolder, 1, kCoinHolderTag);

    UserData* data = UserData::getInstance();
    for (int tab = 1; tab <= 3; ++tab) {
        // The list reads this index in its own init to learn which kind it shows, so it must be
        // set before create().
        data->setShopItemsLayerIndex(tab);
        TableViewLayer* l = TableViewLayer::create();
        if (!l) return false;
        // Set only after create(), so the list's init cannot use its shop.
        l->shop = this;
        lists[static_cast<size_t>(tab - 1)] = l;
        // The lists lie on top of one another in the same place; the first starts in front at 41
        // and is the only one visible.
        background->addChild(l, tab == 1 ? 41 : 40, kListTagBase + tab);
        l->setVisible(tab == 1);
    }
    currentTab = 1;
    data->buyWeaponIndex(0);

    engine::Sprite* dim = UiKit::shade(v, 2);
    // Dark enough that the chapter menu behind reads as behind: its panel and buttons recede.
    dim->setOpacity(190);
    // Below the background's 0, so the shade darkens what lies behind the shop and not the panel.
    addChild(dim, -1);

    // The balance sits in the panel's top row, between the last tab and the close button.
    engine::Sprite* coins = UiKit::sprite("hud_coins.png");
    coins->setScale(1.1f);
    coinHolder->addChild(coins, 10000);
    coinLabel = UiKit::label("", 24);
    coinLabel->setName("coins");
    UiKit::countOnPlate(coins, coinLabel);
    // Needs coinLabel in place: without it updateCoins returns at once and the balance stays
    // blank.
    updateCoins();

    const engine::Size bs = background->getContentSize();
    const char* const names[3] = {kNavTitle_Weapon, kNavTitle_Hero, kNavTitle_Decoration};
    const char* const buttonNames[3] = {"tabWeapon", "tabHero", "tabDecoration"};
    for (int i = 0; i < 3; ++i) {
        auto* item = engine::MenuItemSprite::create(UiKit::sprite("shop_titleBg_unselected.png"),
                                                    UiKit::sprite("shop_titleBg_selected.png"),
                                                    [this](engine::Ref* sender) { onNavBar(sender); });
        auto* msg = new TabMsg(i + 1);
        item->setUserObject(msg);
        // The button holds the message from here on, so the reference that came with new is given
        // up.
        msg->release();
        item->setName(buttonNames[i]);
        const engine::Size ts = item->getContentSize();
        engine::Menu* menu = engine::Menu::create(item);
        // The tabs stand one button width plus 5 apart, starting 20 left of a fifth of the panel's
        // width.
        menu->setPosition(bs.width * 0.2f - 20 + (ts.width + 5) * static_cast<float>(i), bs.height * 0.78f);
        background->addChild(menu, 51);
        if (i == 1) heroTabMenu = menu;
        engine::Label* title = engine::Label::createWithTTF(names[i], "fonts/impact.ttf", 22);
        if (!title) title = UiKit::label(names[i], 22);
        title->setPosition(ts.width * 0.4f + (i == 2 ? 2.0f : 0.0f), ts.height * 0.5f);
        item->addChild(title, 51, kTitleTagBase + i + 1);
        // Pushed in tab order: setAllNavBarTitleStatus takes titles[i] to be the title of tab i +
        // 1.
        titles.push_back(title);
    }
    setAllNavBarTitleStatus(1);

    engine::Sprite* switchPicture = UiKit::sprite("shop_switch_selected.png");
    switchPicture->setOpacity(100);
    auto* switchItem = engine::MenuItemSprite::create(switchPicture, UiKit::sprite("shop_switch_selected.png"),
                                                      [this](engine::Ref* sender) { onSwitchItem(sender); });
    engine::Menu* switchMenu = engine::Menu::create(switchItem);
    switchMenu->setPosition(bs.width * 0.92f, bs.height * 0.4f);
    background->addChild(switchMenu, 10);

    auto* close = engine::MenuItemSprite::create(UiKit::sprite("shop_close_unselected.png"),
                                                 UiKit::sprite("shop_close_selected.png"),
                                                 [this](engine::Ref* sender) { onReturn(sender); });
    close->setName("close");
    close->setScale(1.2f);
    engine::Menu* closeMenu = engine::Menu::create(close);
    closeMenu->setPosition(bs.width * 0.91f, bs.height * 0.775f);
    background->addChild(closeMenu, 10010);

    // Each list is placed by fractions of the background's size, in the background's own space,
    // since it is a child of it.
    for (TableViewLayer* l : lists) l->initPos(background);
    // The coin plate hangs under coinHolder, not the background, so its place on the panel has to
    // be converted out of the background's space.
    if (engine::Node* plate = coinLabel->getParent())
        plate->setPosition(background->convertToWorldSpace(Vec2(bs.width * 0.765f, bs.height * 0.78f)));

    UiKit::swallowTouches(this);
    UiKit::popIn(this, Vec2(1.1f, 0.8f), Vec2(0.8f, 1.1f), Vec2(1, 1));

    if (!data->isGuideShop()) {
        // The wait is needed, not just pleasant: during init the shop has no parent yet, and
        // advanceGuide finds the tutorial through the parent.
        runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::CallFunc::create(
                                                                                [this] {
            if (heroTabMenu && heroTabMenu->getParent())
                advanceGuide(heroTabMenu->getParent()->convertToWorldSpace(heroTabMenu->getPosition()) - Vec2(10, 0));
        })));
    }
    return true;
}

void ShopLayer::onEnter() {
    Layer::onEnter();
    // Openers place the shop a tenth of the screen up (over the chapter menu's own panel); the
    // panel itself stays centred in the view, so its top never leaves the screen.
    const engine::Rect v = VisibleRect::getVisibleRect();
    // Subtracting the parent's converted origin leaves only the shop's own shift. If it was placed
    // 64 up in an unscaled parent, the offset is (0, 64).
    const Vec2 offset =
        getParent() ? getParent()->convertToWorldSpace(getPosition()) - getParent()->convertToWorldSpace(Vec2::ZERO)
                    : getPosition();
    // Takes the shift back out, so 64 up becomes 64 down within the layer. The positions are set
    // outright, not added to, so entering again does not make them drift.
    background->setPosition(v.getMidX() - offset.x, v.getMidY() - offset.y);
    coinHolder->setPosition(-offset.x, -offset.y);
}

TableViewLayer* ShopLayer::list(int tab) const {
    return tab >= 1 && tab <= 3 ? lists[static_cast<size_t>(tab - 1)] : nullptr;
}

// The tutorial is a sibling of the shop, found by tag under the same parent. With no parent or no
// tutorial there, nothing happens.
void ShopLayer::advanceGuide(const Vec2& worldPoint) {
    engine::Node* holder = getParent();
    if (auto* guide = holder ? dynamic_cast<ShopGuideLayer*>(holder->getChildByTag(kGuideTag)) : nullptr)
        guide->nextStep(worldPoint);
}

void ShopLayer::onNavBar(engine::Ref* sender) {
    MyAudioManager::getInstance()->playEffect("click_02.wav");
    setVisibleBuyLayer(tabOf(sender));
}

void ShopLayer::setVisibleBuyLayer(int tab) {
    TableViewLayer* shown = list(tab);
    // An unknown tab leaves the current list showing; this check has to come before everything is
    // hidden.
    if (!shown) return;
    setAllBuyLayersUnvisible();
    setAllNavBarTitleStatus(tab);
    shown->setVisible(true);
    currentTab = tab;
    // All lists go back to 40 first, so that only the chosen one stands in front at 41.
    setAllBuyLayersZorder(40);
    shown->setLocalZOrder(41);
    if (tab == TableViewLayer::Heroes && !UserData::getInstance()->isGuideShop()) {
        // Point at the first hero's buy button.
        shown->tableCellAtIndex(shown->tableView, 0);
        if (engine::Node* card = shown->cardAt(0)) advanceGuide(card->convertToWorldSpace(Vec2::ZERO) + Vec2(150, 40));
    }
}

void ShopLayer::setAllBuyLayersUnvisible() {
    for (TableViewLayer* l : lists)
        if (l) l->setVisible(false);
}

void ShopLayer::setAllNavBarTitleStatus(int tab) {
    // Title i belongs to tab i + 1: for tab 2 only titles[1] is bright.
    for (size_t i = 0; i < titles.size(); ++i)
        titles[i]->setColor(static_cast<int>(i) + 1 == tab ? kTitleOn : kTitleOff);
}

void ShopLayer::setAllBuyLayersZorder(int z) {
    for (TableViewLayer* l : lists)
        if (l) l->setLocalZOrder(z);
}

void ShopLayer::updateCoins() {
    if (!coinLabel) return;
    char text[32];
    std::snprintf(text, sizeof text, "x %d", UserData::getInstance()->getCurrentCoins());
    coinLabel->setString(text);
    // The new number may be wider or narrower than the last, so the label is fitted again after
    // each change.
    UiKit::refitCount(coinLabel);
}

void ShopLayer::onReturn(engine::Ref*) {
    // The parent must be asked before removeFromParent, which cuts the link to it. When the shop
    // was opened from the world menu, its coin display comes back here.
    if (UserData::getInstance()->isInGameWorldMenu() == 1)
        if (auto* menu = dynamic_cast<CoinsShown*>(getParent())) menu->setCoinsMenuVisible(true);
    MyAudioManager::getInstance()->playEffect("click_02.wav");
    // Kept last: the parent may hold the final reference, so no member may be touched after this.
    removeFromParent();
}

void ShopLayer::onSwitchItem(engine::Ref*) {}
