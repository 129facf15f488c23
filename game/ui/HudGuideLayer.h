// The first play's tutorial of the level controls: six points on the HUD (the arrows, jump, attack,
// the chest slots, the exit) two seconds each, then it ends by itself at 12 s. Every touch is
// kept from the level while it shows.
#pragma once
#include "game/ui/GuideLayer.h"

class LevelServices;

class HudGuideLayer : public GuideLayer {
public:
    static HudGuideLayer* create();
    bool init() override;

    // The first play of a level: unless the tutorial was finished (or tutorials are off for this
    // run), hides the hero, shows the level's far end under the overlay and stops the level's
    // frame; after 12 s the map slides back and play starts. Returns the overlay, or null.
    static HudGuideLayer* showOn(LevelServices* level);

protected:
    void markFinished() override;
};
