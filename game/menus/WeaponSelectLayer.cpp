/*
 * Gives the shared pop-up what is particular to weapons: ownership and the equipped item come from
 * UserData, pictures and captions from the weapon's number. Indices count from 0, but picture()
 * takes a number from 1.
 */
#include "game/menus/WeaponSelectLayer.h"

#include "game/data/GameUtil.h"
#include "game/data/UserData.h"

std::array<engine::Vec2, 8> g_WeaponItemPos{};

WeaponSelectLayer* WeaponSelectLayer::create() {
    WeaponSelectLayer* layer = engine::createAutoreleased<WeaponSelectLayer>();
    if (layer) layer->setName("WeaponSelectLayer");
    return layer;
}

bool WeaponSelectLayer::isOwned(int index) const { return UserData::getInstance()->isBoughtWeaponIndex(index); }
int WeaponSelectLayer::inUse() const { return UserData::getInstance()->getEquipedWeaponIndex(); }
void WeaponSelectLayer::use(int index) { UserData::getInstance()->setEquipedWeaponIndex(index); }

std::string WeaponSelectLayer::picture(int n) const { return GameUtil::getInstance()->stringCat("weapon", n) + ".png"; }

std::string WeaponSelectLayer::caption(int index) const { return tableText("WeaponTable", index, isOwned(index)); }

engine::Vec2 WeaponSelectLayer::itemPosition(int index, const engine::Size& bg) const {
    // Two rows of four, centred on the panel; each card has its name and price below it.
    const int r = index / 4, c = index % 4;
    // The columns stand -1.5, -0.5, 0.5 and 1.5 steps from the centre. Index 5 is row 1, column 1:
    // half a step left, one row down.
    return engine::Vec2(panelCentreX() + (bg.width + 40) * (static_cast<float>(c) - 1.5f),
                        372 - (bg.height + 74) * static_cast<float>(r));
}
