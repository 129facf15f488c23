// A shuttle that waits for its switch: until the hero touches the switch it stands still (and can
// be stood on); from then on it shuttles for good. `Shuttle` is the kind of travel it starts.
#pragma once
#include "game/core/PlatformBase.h"

template <class Shuttle>
class PlatformSwitchStarted : public Shuttle {
public:
    engine::Sprite* switchSprite = nullptr;  // in the object layer, built by the level scene
    bool isActivated = false;

    void ai(float dt) override {
        if (isActivated) {
            Shuttle::ai(dt);
            return;
        }
        if (this->pressSwitch(switchSprite)) isActivated = true;
        this->dx = this->dy = 0;
        PlatformBase::ai(dt);
    }
    void setSwitchSprite(engine::Sprite* s) override { switchSprite = s; }
    engine::Sprite* getSwitchSprite() const override { return switchSprite; }
};
