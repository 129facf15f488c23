// A still ledge: only the base step runs (landing and standing, no travel).
#pragma once
#include "game/core/PlatformBase.h"

class PlatformNormal : public PlatformBase {
public:
    static PlatformNormal* create(PlatformType type);
};
