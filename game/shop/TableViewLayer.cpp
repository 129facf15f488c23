/*
 * Shows one kind of shop item as a row of cards and sells from it. init takes the kind from
 * UserData, refills the shared text arrays and lets the table ask for its cells, which are built
 * once and then kept in cards_. A buy button carries its item's number through onBuy, a
 * confirmation dialog and doBuy to the buy method of that kind. Each of these checks stock and
 * coins, records the purchase, then redraws the balance, and the card too where the item can be
 * owned. Card and UserData indices count from 0, the numbers on weapon and hero buttons from 1.
 */
#include "game/shop/TableViewLayer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TableView.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/CoinsShown.h"
#include "game/core/VisibleRect.h"
#include "game/data/DbManager.h"
#include "game/data/GameUtil.h"
#include "game/data/StatisticsManager.h"
#include "game/data/UserData.h"
#include "game/shop/CustomTableViewCell.h"
#include "game/shop/ShopLayer.h"
#include "game/shop/ShopTexts.h"
#include "game/ui/EnsureDialog.h"
#include "game/ui/ShopGuideLayer.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

namespace {
constexpr const char* kImpact = "fonts/impact.ttf";
const engine::Color3B kCardText(222, 222, 222);

// The number a button carries, kept as the decimal text it was given.
class ButtonMsg : public engine::Ref {
public:
    explicit ButtonMsg(int n) : text(std::to_string(n)) {}
    std::string text;
};

// A centred, outlined label in `font`, its text drawn once.
engine::Label* ttf(const std::string& text, const char* font, float size) {
    if (engine::Label* l = engine::Label::createWithTTF("", font, size)) {
        l->setAlignment(engine::TextHAlignment::CENTER);
        l->enableOutline(engine::Color4B(28, 32, 48, 255), 2);  // light text on the light card
        l->setString(text);
        return l;
    }
    // Without the font file the text still appears, in the kit's own label and without the
    // outline.
    return UiKit::label(text, size);
}

// Attaches a number for getButtonMsg to read back when the button is pressed.
void carry(engine::Node* button, int n) {
    auto* msg = new ButtonMsg(n);
    button->setUserObject(msg);
    msg->release();  // the button holds it
}

// The price as a number; an empty or unreadable text is 0, so the item is free.
int priceOf(const std::vector<std::string>& prices, int i) {
    // An index outside the array also gives 0, the price of a free item, so the buy methods check
    // their number's range before they ask.
    if (i < 0 || static_cast<size_t>(i) >= prices.size()) return 0;
    return GameUtil::getInstance()->stringToInt(prices[static_cast<size_t>(i)]);
}
const std::string& textAt(const std::vector<std::string>& texts, int i) {
    // Static because a reference is returned: a local string would be gone by the time the caller
    // read it.
    static const std::string empty;
    return i >= 0 && static_cast<size_t>(i) < texts.size() ? texts[static_cast<size_t>(i)] : empty;
}
}  // namespace

TableViewLayer* TableViewLayer::create() { return engine::createAutoreleased<TableViewLayer>(); }

bool TableViewLayer::init() {
    if (!Layer::init()) return false;
    // Must come first: the name, the tables to load, the number of cards and their contents all
    // follow from kind.
    kind = UserData::getInstance()->getShopItemsLayerIndex();
    setName(kind == Weapons ? "weaponList" : kind == Heroes ? "heroList" : "decorationList");
    initData();
    // Used when the background's frame is not loaded. The list's window is 73% of the width, so
    // 1060 gives about 774.
    float width = 1060;
    if (engine::SpriteFrame* bg = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("shop_bg.png"))
        width = bg->getOriginalSize().width;
    tableView = engine::TableView::create(this, engine::Size(width * 0.73f, 640));
    if (!tableView) return false;
    tableView->setDirection(engine::TableView::Direction::HORIZONTAL);
    tableView->setDelegate(this);
    addChild(tableView, 10);
    // Sized before reloadData, because tableCellAtIndex answers any index beyond cards_ with a
    // blank cell.
    cards_.assign(static_cast<size_t>(numberOfCellsInTableView(tableView)), nullptr);
    tableView->reloadData();
    return true;
}

void TableViewLayer::initData() { loadDataFromFile(); }

void TableViewLayer::loadDataFromFile() {
    DbManager* db = DbManager::getInstance();
    // The row counts match numberOfCellsInTableView: 8 weapons, 4 heroes, 10 decoration cards.
    // Weapon bonuses come from a different table than names and prices.
    switch (kind) {
    case Weapons:
        db->loadDataFromCsvFile("WeaponTable", "NAME", 8, WeaponName);
        db->loadDataFromCsvFile("WeaponTable", "PRICE", 8, WeaponPrice);
        db->loadDataFromCsvFile("weapons", "HP", 8, WeaponHpPromotion);
        db->loadDataFromCsvFile("weapons", "ATK", 8, WeaponAttackPromotion);
        break;
    case Heroes:
        db->loadDataFromCsvFile("HeroTable", "NAME", 4, HeroName);
        db->loadDataFromCsvFile("HeroTable", "PRICE", 4, HeroPrice);
        break;
    case Decorations:
        db->loadDataFromCsvFile("DecorationTable", "NAME", 10, DecorationName);
        db->loadDataFromCsvFile("DecorationTable", "PRICE", 10, DecorationPrice);
        db->loadDataFromCsvFile("LifeTable", "NAME", 1, LifeName);
        db->loadDataFromCsvFile("LifeTable", "PRICE", 1, LifePrice);
        // The first card of this tab sells a life.
        DecorationName[0] = textAt(LifeName, 0);
        DecorationPrice[0] = textAt(LifePrice, 0);
        break;
    default: break;
    }
}

void TableViewLayer::initPos(engine::Sprite* shopBackground) {
    if (!shopBackground) return;
    const engine::Size s = shopBackground->getContentSize();
    // In the background's coordinates, as the list is its child: 12% in from the left and 15% up.
    setPosition(s.width * 0.12f, s.height * 0.15f);
}

// This count sets the size of cards_, and the ranges the buy methods accept go with it. The ten
// decoration cards are one life and nine decorations, so a new item means changing all of these
// together.
ptrdiff_t TableViewLayer::numberOfCellsInTableView(engine::TableView*) {
    switch (kind) {
    case Weapons: return 8;
    case Heroes: return 4;
    case Decorations: return 10;
    default: return 1;
    }
}

engine::Size TableViewLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kCardWidth, kCardHeight); }

engine::TableViewCell* TableViewLayer::tableCellAtIndex(engine::TableView* table, ptrdiff_t idx) {
    // Cards are kept by index, so the list's reuse queue only ever holds cards we still own.
    while (table && table->dequeueCell()) {}
    // An index outside the list gets an empty cell, which is not kept, rather than null.
    if (idx < 0 || static_cast<size_t>(idx) >= cards_.size()) return CustomTableViewCell::create();
    const int cellIndex = static_cast<int>(idx);
    // A card already built is handed back as it is, with its owned state and picture; only the
    // hidden index label is written again.
    if (CustomTableViewCell* cell = cards_[static_cast<size_t>(idx)].get()) {
        if (auto* label = dynamic_cast<engine::Label*>(cell->getChildByTag(kIndexLabelTag))) {
            char text[24];
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(idx));
            label->setString(text);
        }
        return cell;
    }
    CustomTableViewCell* cell = CustomTableViewCell::create();
    char text[24];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(idx));
    engine::Label* label = engine::Label::createWithTTF(text, "fonts/pro-b.ttf", 20);
    if (!label) label = UiKit::label(text, 20);
    label->setVisible(false);
    cell->addChild(label, 0, kIndexLabelTag);
    // Stored before it is filled: addItems may call applyOwnedState, which finds the card through
    // cardAt and would leave it unmarked if the slot were still empty.
    cards_[static_cast<size_t>(idx)] = cell;
    initAllLayerItems(cell, cellIndex);
    addItems(cell, cellIndex);
    return cell;
}

// Null means either that the index is out of range or that the card has not been built yet, so
// callers must check.
CustomTableViewCell* TableViewLayer::cardAt(int cellIndex) const {
    return cellIndex >= 0 && static_cast<size_t>(cellIndex) < cards_.size()
               ? cards_[static_cast<size_t>(cellIndex)].get()
               : nullptr;
}

// Picture numbers start at 1 for weapons and heroes but at 0 for decorations, where
// decoration0.png belongs to the life card. A hero not yet bought shows as its shadow, so the
// fifth weapon is weapon5.png and an unbought second hero heroShadow2.png.
std::string TableViewLayer::pictureOf(int cellIndex) const {
    GameUtil* util = GameUtil::getInstance();
    const int n = cellIndex + 1;
    switch (kind) {
    case Weapons: return util->stringCat("weapon", n) + ".png";
    case Heroes:
        return util->stringCat(UserData::getInstance()->isBoughtRoleIndex(n - 1) ? "hero" : "heroShadow", n) + ".png";
    default: return util->stringCat("decoration", cellIndex) + ".png";
    }
}

void TableViewLayer::initAllLayerItems(CustomTableViewCell*, int) {}

// Fills a new card. The parts that change once the item is owned (picture, buy menu, coin, price)
// are direct children of the cell and have tags made from the card's number, because
// applyOwnedState looks them up there. Name and info button hang on the card's background instead.
void TableViewLayer::addItems(CustomTableViewCell* cell, int cellIndex) {
    const int n = cellIndex + 1;
    engine::Sprite* bg = UiKit::sprite("shop_itemBg.png");
    const engine::Size s = bg->getContentSize();
    const float W = s.width, H = s.height;
    bg->setPosition(W * 0.5f, H * 0.5f);
    cell->addChild(bg, 10);

    const std::vector<std::string>& names = kind == Weapons ? WeaponName : kind == Heroes ? HeroName : DecorationName;
    const std::vector<std::string>& prices = kind == Weapons  ? WeaponPrice
                                             : kind == Heroes ? HeroPrice
                                                              : DecorationPrice;

    engine::Label* name = ttf(textAt(names, cellIndex), kImpact, 22);
    name->setColor(kCardText);
    // Left of the info button in the top-right corner, shrunk when a long name would reach it.
    name->setPosition(W * 0.5f - 14, H * 0.91f);
    name->setName("name");
    bg->addChild(name, 1);
    // Comes after the text and font are set, since it is the finished width that is compared with
    // the room left.
    UiKit::fitWidth(name, W - 100);

    // Descriptions are never shown: the info button stays disabled.
    auto* info = engine::MenuItemSprite::create(UiKit::sprite("shop_infoBtn_unselected.png"),
                                                UiKit::sprite("shop_infoBtn_selected.png"),
                                                [this](engine::Ref* sender) { onShowItemInfo(sender); });
    carry(info, n);
    info->setEnabled(false);
    engine::Menu* infoMenu = engine::Menu::create(info);
    // In the top-right corner, clear of the name and of the buy button below.
    infoMenu->setPosition(W - 30, H - 30);
    bg->addChild(infoMenu, 1);

    engine::Sprite* picture = UiKit::sprite(pictureOf(cellIndex));
    // Figures (heroes, figurines) stand above the price row, inside the card's paper.
    if (kind != Weapons) picture->setScale(0.8f);
    picture->setPosition(W * 0.5f, kind == Weapons ? H * 0.55f : H * 0.6f);
    // The tag n - 1 is the card's index, and applyOwnedState finds the picture by it.
    cell->addChild(picture, 10, n - 1);

    engine::Sprite* buyNormal = UiKit::sprite("shop_buy.png");
    engine::Sprite* buyPressed = UiKit::sprite("shop_buy.png");
    GameUtil::getInstance()->setButtonTouchMode(buyNormal, buyPressed);
    auto* buy = engine::MenuItemSprite::create(buyNormal, buyPressed, [this](engine::Ref* sender) { onBuy(sender); });
    // Decoration buttons carry the card index, so that 0 can stand for the life; the others carry
    // a number from 1. The third card therefore carries 3 among weapons and 2 among decorations.
    carry(buy, kind == Decorations ? cellIndex : n);
    buy->setName("buy");
    engine::Menu* buyMenu = engine::Menu::create(buy);
    const Vec2 buyAt(W * 0.5f, H * 0.12f + 4);
    buyMenu->setPosition(buyAt);
    cell->addChild(buyMenu, 10, n + kBuyMenuTagBase);

    // The price sits on its own row above the button, whose picture carries its own word.
    engine::Sprite* coin = UiKit::sprite("shop_gold.png");
    const float buyWidth = buy->getContentSize().width;
    // Measured from the button's upper edge, so the price row keeps its gap of 18 if the button's
    // picture changes height.
    const float priceY = buyAt.y + buy->getContentSize().height * 0.5f + 18;
    coin->setPosition(buyAt.x - buyWidth * 0.23f, priceY);
    cell->addChild(coin, 10, n + kCoinTagBase);

    engine::Label* price = UiKit::label(textAt(prices, cellIndex), kind == Heroes ? 23 : 25);
    // Anchored at its left edge, so a longer price grows to the right and not over the coin.
    price->setAnchorPoint(Vec2(0, 0.5f));
    price->setPosition(coin->getPositionX() + coin->getContentSize().width * 0.6f, priceY);
    price->setName("price");
    cell->addChild(price, 11, n + kPriceTagBase);

    if (kind == Weapons) {
        engine::Label* hp = UiKit::label("HP+" + textAt(WeaponHpPromotion, cellIndex), 20);
        engine::Label* act = UiKit::label("ACT+" + textAt(WeaponAttackPromotion, cellIndex), 20);
        hp->setColor(kCardText);
        act->setColor(kCardText);
        // The two bonuses share a row 30 above the price, at 30% and 70% of the card's width.
        hp->setPosition(W * 0.3f, priceY + 30);
        act->setPosition(W * 0.7f, priceY + 30);
        cell->addChild(hp, 11);
        cell->addChild(act, 11);
    }
    // Has to be last: it hides or changes the picture, button, coin and price, which must already
    // be on the card.
    if (isCardOwned(cellIndex)) applyOwnedState(cellIndex);
}

bool TableViewLayer::isCardOwned(int cellIndex) const {
    UserData* data = UserData::getInstance();
    switch (kind) {
    case Weapons: return data->isBoughtWeaponIndex(cellIndex);
    case Heroes: return data->isBoughtRoleIndex(cellIndex);
    case Decorations:
        // Card 0 is the life and card 1 is decoration 0, hence the shift by one.
        return cellIndex > 0 && data->isBoughtDecorationIndex(cellIndex - 1);  // lives never run out of stock
    default: return false;
    }
}

// Turns a card from for sale to owned, both when it is built for an item already bought and right
// after a purchase. It takes the card index, not the number on the button. Any part it does not
// find is skipped.
void TableViewLayer::applyOwnedState(int cellIndex) {
    CustomTableViewCell* cell = cardAt(cellIndex);
    if (!cell) return;  // not built yet: it reads ownership when it is
    const int n = cellIndex + 1;
    // An owned card says so where its price and BUY were: nothing left to pay.
    if (auto* menu = dynamic_cast<engine::Menu*>(cell->getChildByTag(n + kBuyMenuTagBase))) {
        menu->setEnabled(false);
        for (engine::Node* child : menu->getChildren())
            if (auto* item = dynamic_cast<engine::MenuItemSprite*>(child)) {
                // The disabled picture is what a disabled item shows, so the owned sign appears in
                // the button's place once setEnabled(false) has run.
                item->setDisabledImage(UiKit::sprite("shop_owned.png"));
                item->setEnabled(false);
                item->setName("owned");
            }
    }
    if (engine::Node* coin = cell->getChildByTag(n + kCoinTagBase)) coin->setVisible(false);
    if (engine::Node* price = cell->getChildByTag(n + kPriceTagBase)) price->setVisible(false);
    if (auto* picture = dynamic_cast<engine::Sprite*>(cell->getChildByTag(n - 1))) {
        if (kind == Heroes) {
            // The shadow gives way to the coloured figure; if that frame is not loaded, the old
            // picture stays.
            if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                    GameUtil::getInstance()->stringCat("hero", n) + ".png"))
                picture->setSpriteFrame(f);
        } else {
            // Owned weapons and decorations keep their picture but fade to 100 of 255.
            picture->setOpacity(100);
        }
    }
}

// Reads back what carry attached. A sender without a number gives 0, which buyWeapon and buyHero
// turn down as out of range.
int TableViewLayer::getButtonMsg(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    auto* msg = node ? dynamic_cast<ButtonMsg*>(node->getUserObject()) : nullptr;
    return msg ? std::atoi(msg->text.c_str()) : 0;
}

// The tutorial lies beside the shop under the same parent, not inside it. Null when the list has
// no shop, the shop has no parent, or no tutorial is showing.
engine::Node* TableViewLayer::guide() const {
    engine::Node* holder = shop ? shop->getParent() : nullptr;
    return holder ? holder->getChildByTag(kGuideTag) : nullptr;
}

// Starts a purchase. Nothing is bought here except during the tutorial; otherwise the number waits
// in pendingIndex until the dialog is confirmed.
void TableViewLayer::onBuy(engine::Ref* sender) {
    MyAudioManager::getInstance()->playEffect("click_02.wav");
    const int index = getButtonMsg(sender);
    engine::log("onBuy(): index=%d", index);
    // While the shop tutorial leads the way, its purchase needs no confirmation.
    if (!UserData::getInstance()->isGuideShop()) {
        doBuy(index);
        return;
    }
    pendingIndex = index;
    EnsureDialog* dialog = EnsureDialog::create();
    engine::Node* holder = shop ? shop->getParent() : nullptr;
    if (!dialog || !holder) return;
    // The dialog belongs to the shop's parent and can outlive the shop, so its callback holds a
    // reference that keeps this list alive.
    engine::RefPtr<TableViewLayer> self(this);
    dialog->setOnConfirm([self] {
        // pendingIndex is cleared after the purchase, so a second confirmation from the same
        // dialog finds -1 and buys nothing. Zero must pass this test, being the number of the life
        // card.
        if (self->pendingIndex >= 0) self->doBuy(self->pendingIndex);
        self->pendingIndex = -1;
    });
    // Added to the shop's parent with a high z-order, so that it lies above the shop instead of
    // scrolling with the list.
    holder->addChild(dialog, 100001);
}

void TableViewLayer::doBuy(int index) {
    switch (kind) {
    case Weapons: buyWeapon(index); break;
    case Heroes: buyHero(index); break;
    case Decorations:
        // Among decorations 0 is the life, which has its own price, limit and messages; 1 to 9 are
        // the decorations proper.
        if (index == 0) buyLife(0, 1);
        else buyDecoration(index);
        break;
    default: break;
    }
}

// n counts from 1, while the price array, UserData and the cards count from 0, hence n - 1
// throughout. An owned weapon is refused before the coins are looked at, so its owner is not told
// to find more gold.
void TableViewLayer::buyWeapon(int n) {
    if (n < 1 || n > 8) return;
    UserData* data = UserData::getInstance();
    const int price = priceOf(WeaponPrice, n - 1);
    if (data->isBoughtWeaponIndex(n - 1)) return showFadeOutTips(kWeaponHasBought);
    // Having exactly the price is enough: 300 coins buy an item for 300 and leave 0, while 299 are
    // refused.
    if (data->getCurrentCoins() < price) return showFadeOutTips(kNeedMoreGold);
    {
        // The weapon and its payment are recorded within one Transaction, and the block closes it
        // before the card and balance are redrawn.
        UserData::Transaction purchase;
        data->buyWeaponIndex(n - 1);
        data->addCurrentCoins(-price);
    }
    applyOwnedState(n - 1);
    showFadeOutTips(kBuySuccess);
    updateCoinsUI();
    // The first argument tells the kinds apart: 1 weapons, 2 heroes, 3 decorations, 4 lives. The
    // second is the number the button carried.
    StatisticsManager::getInstance()->updateBuyList(1, n);
}

void TableViewLayer::buyHero(int n) {
    engine::log("index\t %d", n);
    if (n < 1 || n > 4) return;
    UserData* data = UserData::getInstance();
    const int price = priceOf(HeroPrice, n - 1);
    // For a hero already owned the message points to the selection screen, as the shop itself
    // equips nothing.
    if (data->isBoughtRoleIndex(n - 1)) return showFadeOutTips(kGoToSelectNow);
    if (data->getCurrentCoins() < price) return showFadeOutTips(kNeedMoreGold);
    {
        UserData::Transaction purchase;
        data->buyRoleIndex(n - 1);
        data->addCurrentCoins(-price);
    }
    showFadeOutTips(kBuySuccess);
    updateCoinsUI();
    StatisticsManager::getInstance()->updateBuyList(2, n);
    applyOwnedState(n - 1);  // also switches the picture to the coloured hero
    // Reached only after a successful purchase, since every refusal returns earlier; a tutorial
    // waiting for the hero to be bought does not move on without it.
    if (!data->isGuideShop())
        if (auto* tutorial = dynamic_cast<ShopGuideLayer*>(guide())) tutorial->nextStep(Vec2::ZERO);
}

// k is the card index, 1 to 9. The price is at k because entry 0 of the array holds the life's
// price, but UserData counts decorations from 0: card 3 costs DecorationPrice[3] and is stored as
// decoration 2.
void TableViewLayer::buyDecoration(int k) {
    if (k < 1 || k > 9) return;
    engine::log("buyDecoration(): index=%d DecorationPrice[index]=%s DecorationPrice[8]=%s", k,
                textAt(DecorationPrice, k).c_str(), textAt(DecorationPrice, 8).c_str());
    UserData* data = UserData::getInstance();
    const int price = priceOf(DecorationPrice, k);
    if (data->isBoughtDecorationIndex(k - 1)) return showFadeOutTips(kDecorationHasBought);
    if (data->getCurrentCoins() < price) return showFadeOutTips(kNeedMoreGold);
    {
        UserData::Transaction purchase;
        data->buyDecorationIndex(k - 1);
        data->addCurrentCoins(-price);
    }
    // Takes k itself, not k - 1 as for weapons and heroes, because k already is the card index.
    applyOwnedState(k);
    showFadeOutTips(kBuySuccess);
    updateCoinsUI();
    StatisticsManager::getInstance()->updateBuyList(3, k);
}

// A life can be bought again and again, so the limit is a full stock and not ownership, and the
// card is never marked as owned.
void TableViewLayer::buyLife(int cardIndex, int count) {
    UserData* data = UserData::getInstance();
    const int price = priceOf(LifePrice, 0);
    engine::log("TableViewLayer::buyLife(): LifeName[0]=%s LifePrice[0]=%s", textAt(LifeName, 0).c_str(),
                textAt(LifePrice, 0).c_str());
    // Checked before the coins, so a player with full lives pays nothing.
    if (data->getCurrentLife() >= UserData::kMaxLife) return showFadeOutTips(kLifeIsFull);
    if (data->getCurrentCoins() < price) return showFadeOutTips(kNeedMoreGold);
    {
        UserData::Transaction purchase;
        data->addCurrentLife(count);
        data->addCurrentCoins(-price);
    }
    updateCoinsUI();
    showFadeOutTips(kBuyLifeSuccess);
    StatisticsManager::getInstance()->updateBuyList(4, cardIndex);
}

// The balance may be on show twice: in the shop, and on the screen under it. The second is
// refreshed only in the world menu, and only if that screen is a CoinsShown.
void TableViewLayer::updateCoinsUI() {
    if (shop) shop->updateCoins();
    if (UserData::getInstance()->isInGameWorldMenu() != 1 || !shop || !shop->getParent()) return;
    if (auto* menu = dynamic_cast<CoinsShown*>(shop->getParent())) menu->updateCoins();
}

void TableViewLayer::showFadeOutTips(const std::string& text) {
    // The message is put on the shop, not on this list, so a list without a shop stays silent.
    if (!shop) return;
    const engine::Rect v = VisibleRect::getVisibleRect();
    engine::Label* tip = UiKit::fadingMessage(shop, text, 30, Vec2(v.getMidX(), v.getMidY()), 110, true);
    tip->setName("tip");
}

void TableViewLayer::onShowItemInfo(engine::Ref* sender) {
    const int n = getButtonMsg(sender);
    const int base = kind == Weapons ? 6101 : kind == Heroes ? 6201 : 6301;
    CustomTableViewCell* cell = cardAt(n - 1);
    if (!cell) return;
    // The description is made the first time it is asked for: cards are built with none.
    engine::Node* d = cell->getChildByTag(base + n - 1);
    if (!d) {
        const std::vector<std::string>& texts = kind == Weapons  ? WeaponDescription
                                                : kind == Heroes ? HeroDescription
                                                                 : DecorationDescription;
        d = UiKit::label(textAt(texts, n - 1), 20);
        d->setPosition(kCardWidth * 0.5f, kCardHeight * 0.35f);
        d->setVisible(false);
        cell->addChild(d, 11, base + n - 1);
    }
    // A new description is made hidden, so this flip shows it on the first call and hides it on
    // the next.
    d->setVisible(!d->isVisible());
}
