// The coin shop, a pop-up over the chapter menu or a level's result: three tabs (weapons, heroes,
// the life and house decorations), each a scrolling list of cards, the coin balance and a close
// button. It swallows every touch while open. Equipping what was bought happens elsewhere (hero
// and weapon selection, the house).
#pragma once
#include <array>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class Ref;
class Sprite;
}  // namespace engine
class TableViewLayer;

class ShopLayer : public engine::Layer {
public:
    static constexpr int kCoinHolderTag = 5015;
    static constexpr int kListTagBase = 5010;   // + tab: 5011, 5012, 5013
    static constexpr int kTitleTagBase = 5005;  // + tab: 5006, 5007, 5008
    static constexpr int kGuideTag = 100001;

    static ShopLayer* create();
    void onEnter() override;
    bool init() override;

    void onNavBar(engine::Ref* sender);
    void setVisibleBuyLayer(int tab);
    void setAllBuyLayersUnvisible();
    void setAllNavBarTitleStatus(int tab);
    void setAllBuyLayersZorder(int z);
    void updateCoins();
    void onReturn(engine::Ref* sender);
    void onSwitchItem(engine::Ref* sender);
    // The list of a tab (1 to 3).
    TableViewLayer* list(int tab) const;

    engine::Sprite* background = nullptr;
    engine::Layer* coinHolder = nullptr;
    engine::Label* coinLabel = nullptr;
    std::array<TableViewLayer*, 3> lists{};
    int currentTab = 1;
    std::vector<engine::Label*> titles;
    engine::Menu* heroTabMenu = nullptr;  // where the shop tutorial points

private:
    // Moves the shop tutorial of the screen under the shop on, when one is shown.
    void advanceGuide(const engine::Vec2& worldPoint);
};
