// The house's heads-up display: the level's direction and action controls, a share button and the
// way back to the chapter menu; no coins, lives, hit points, chest slots or mini map.
#pragma once
#include "game/ui/HudLayer.h"

class HouseHudLayer : public HudLayer {
public:
    static HouseHudLayer* create();
    void initUIs() override;
    void initDatas() override;
    void initSpecails() override;
    void initTopBanner() override;
    void share();
};
