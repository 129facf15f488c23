// A ledge that shuttles between the y of its two ends at speed.y, turning once it reaches or passes
// an end; a hero standing on it keeps his feet on its top while it rises or sinks.
#pragma once
#include "game/core/PlatformBase.h"

class PlatformUpAndDown : public PlatformBase {
public:
    static PlatformUpAndDown* create(PlatformType type);
    void ai(float dt) override;
};
