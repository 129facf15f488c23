// A left-right shuttle that waits for its switch before it starts.
#pragma once
#include "game/hazards/platforms/PlatformLeftAndRight.h"
#include "game/hazards/platforms/PlatformSwitchStarted.h"

class PlatformControlLeftAndRight : public PlatformSwitchStarted<PlatformLeftAndRight> {
public:
    static PlatformControlLeftAndRight* create(PlatformType type);
};
