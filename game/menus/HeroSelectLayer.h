// The hero pop-up: the four heroes in one row, owned ones bright; a tap on an owned hero makes it
// the hero in use at once.
#pragma once
#include "game/menus/ItemSelectLayer.h"

extern std::array<engine::Vec2, 8> g_HeroItemPos;

class HeroSelectLayer : public ItemSelectLayer {
public:
    static constexpr Kind kKind{4, 3200, 1.0f, "Hero not bought !"};
    static HeroSelectLayer* create();
    void selectHero(int n) { selectItem(n); }

protected:
    const Kind& kind() const override { return kKind; }
    std::array<engine::Vec2, 8>& positions() const override { return g_HeroItemPos; }
    bool isOwned(int index) const override;
    // The hero in play is shown bright even before the tutorial has the player buy it (free).
    bool isDimmed(int index) const override { return !isOwned(index) && index != inUse(); }
    std::string caption(int index) const override;
    int inUse() const override;
    void use(int index) override;
    std::string picture(int n) const override;
    engine::Vec2 itemPosition(int index, const engine::Size& background) const override;
};
