// A ledge that shuttles between the x of its two ends at speed.x, turning once it reaches or passes
// an end. Placed strictly between the ends with no direction set, it stays where it is.
#pragma once
#include "game/core/PlatformBase.h"

class PlatformLeftAndRight : public PlatformBase {
public:
    static PlatformLeftAndRight* create(PlatformType type);
    void ai(float dt) override;
};
