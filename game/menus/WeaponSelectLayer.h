// The weapon pop-up: the eight weapons in two rows of four, owned ones bright (the first always);
// a tap on an owned weapon equips it at once.
#pragma once
#include "game/menus/ItemSelectLayer.h"

extern std::array<engine::Vec2, 8> g_WeaponItemPos;

class WeaponSelectLayer : public ItemSelectLayer {
public:
    static constexpr Kind kKind{8, 3100, 0.7f, "Weapon not bought !"};
    static WeaponSelectLayer* create();
    void selectWeapon(int n) { selectItem(n); }
    void changeUIs() {}

protected:
    const Kind& kind() const override { return kKind; }
    std::array<engine::Vec2, 8>& positions() const override { return g_WeaponItemPos; }
    bool isOwned(int index) const override;
    bool isDimmed(int index) const override { return index != 0 && !isOwned(index); }
    int inUse() const override;
    void use(int index) override;
    std::string picture(int n) const override;
    std::string caption(int index) const override;
    engine::Vec2 itemPosition(int index, const engine::Size& background) const override;
};
