// One tab of the shop: a horizontally scrolling list of item cards (weapons, heroes, or the life
// and the house decorations), and the purchases made from it. Each card is built once, the first
// time the list shows it, and kept, so scrolling back and forth builds and allocates nothing; a
// purchase greys out the very card it came from.
//
// Every purchase is one logical save: the item, the coins and the life are written together or
// not at all, so a purchase cut short (the app killed, the disk full) never takes coins without
// giving the item.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableViewDataSource.h"

namespace engine {
class Label;
class Sprite;
class TableView;
class TableViewCell;
}  // namespace engine
class CustomTableViewCell;
class ShopLayer;

class TableViewLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    enum Kind { Weapons = 1, Heroes = 2, Decorations = 3 };
    static constexpr float kCardWidth = 213 * 1.2f;
    static constexpr float kCardHeight = 327;
    static constexpr int kIndexLabelTag = 123;
    static constexpr int kCoinTagBase = 1109, kPriceTagBase = 2109, kBuyMenuTagBase = 3109;
    static constexpr int kGuideTag = 100001;

    // The kind is the one the shop stored just before (UserData::getShopItemsLayerIndex).
    static TableViewLayer* create();
    bool init() override;

    void initData();
    void loadDataFromFile();
    void initPos(engine::Sprite* shopBackground);

    // ---- table view --------------------------------------------------------------------------
    ptrdiff_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ptrdiff_t idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void scrollViewDidScroll(engine::TableView*) override {}

    // ---- buying --------------------------------------------------------------------------------
    void onBuy(engine::Ref* sender);
    void doBuy(int index);
    void buyWeapon(int n);
    void buyHero(int n);
    void buyDecoration(int k);
    void buyLife(int cardIndex, int count);
    void updateCoinsUI();
    void showFadeOutTips(const std::string& text);
    void onShowItemInfo(engine::Ref* sender);

    // The number a button carries as its user-object text; 0 without one.
    static int getButtonMsg(engine::Ref* sender);
    // The card built for a cell index (null until the list has shown it).
    CustomTableViewCell* cardAt(int cellIndex) const;

    int kind = 0;
    engine::TableView* tableView = nullptr;
    int pendingIndex = -1;      // the card whose purchase waits for the confirmation
    ShopLayer* shop = nullptr;  // the shop this list belongs to (not owned)

private:
    void initAllLayerItems(CustomTableViewCell* cell, int cellIndex);
    void addItems(CustomTableViewCell* cell, int cellIndex);
    // Greys the card out: its buy button off, coin and price faded; weapons and decorations fade
    // their picture too, a hero shows its coloured picture instead.
    void applyOwnedState(int cellIndex);
    bool isCardOwned(int cellIndex) const;
    std::string pictureOf(int cellIndex) const;
    engine::Node* guide() const;

    std::vector<engine::RefPtr<CustomTableViewCell>> cards_;
};
