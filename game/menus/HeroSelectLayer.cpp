/*
 * Answers the questions ItemSelectLayer asks while it builds the panel and handles a tap, reading
 * ownership and the hero in use from UserData each time instead of keeping a copy.
 */
#include "game/menus/HeroSelectLayer.h"

#include "game/data/GameUtil.h"
#include "game/data/UserData.h"

std::array<engine::Vec2, 8> g_HeroItemPos{};

HeroSelectLayer* HeroSelectLayer::create() {
    HeroSelectLayer* layer = engine::createAutoreleased<HeroSelectLayer>();
    if (layer) layer->setName("HeroSelectLayer");
    return layer;
}

bool HeroSelectLayer::isOwned(int index) const { return UserData::getInstance()->isBoughtRoleIndex(index); }
int HeroSelectLayer::inUse() const { return UserData::getInstance()->getUsedRoleIndex(); }
void HeroSelectLayer::use(int index) { UserData::getInstance()->setUseRoleIndex(index); }

// Counts from 1 while the other methods count from 0: picture(2) asks about index 1 and gives
// "hero2.png" or "heroShadow2.png".
std::string HeroSelectLayer::picture(int n) const {
    const int i = n - 1;
    return GameUtil::getInstance()->stringCat(isOwned(i) || i == inUse() ? "hero" : "heroShadow", n) + ".png";
}

std::string HeroSelectLayer::caption(int index) const {
    return tableText("HeroTable", index, isOwned(index) || index == inUse());
}

engine::Vec2 HeroSelectLayer::itemPosition(int index, const engine::Size& bg) const {
    // One row, centred on the panel, with room for the names under the cards.
    return engine::Vec2(panelCentreX() + (bg.width + 40) * (static_cast<float>(index) - 1.5f), 300);
}
