// The tutorial that leads a new player into the shop: four points around the chapter menu's
// buttons three seconds apart, back to the shop button, then the shop moves it on (its hero tab,
// the first hero's buy button) and the purchase ends it. From its fifth step a touch inside the
// spotlight reaches the control it shows; every other touch is kept.
#pragma once
#include "game/ui/GuideLayer.h"

class ShopGuideLayer : public GuideLayer {
public:
    static ShopGuideLayer* create();
    bool init() override;

protected:
    bool claimsTouch(const engine::Vec2& world) const override;
    void markFinished() override;
};
