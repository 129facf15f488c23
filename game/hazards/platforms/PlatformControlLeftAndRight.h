// A left-right shuttle that waits for its switch: until the hero touches the switch it stands still
// (and can be stood on); from then on it shuttles for good.
#pragma once
#include "game/hazards/platforms/PlatformLeftAndRight.h"

class PlatformControlLeftAndRight : public PlatformLeftAndRight {
public:
    engine::Sprite* switchSprite = nullptr;  // in the object layer, built by the level scene
    bool isActivated = false;

    static PlatformControlLeftAndRight* create(PlatformType type);
    void ai(float dt) override;
    void setSwitchSprite(engine::Sprite* s) override { switchSprite = s; }
    engine::Sprite* getSwitchSprite() const override { return switchSprite; }
};
