// An up-down shuttle that waits for its switch before it starts.
#pragma once
#include "game/hazards/platforms/PlatformSwitchStarted.h"
#include "game/hazards/platforms/PlatformUpAndDown.h"

class PlatformControlUpAndDown : public PlatformSwitchStarted<PlatformUpAndDown> {
public:
    static PlatformControlUpAndDown* create(PlatformType type);
};
