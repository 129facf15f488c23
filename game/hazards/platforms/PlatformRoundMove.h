// A ledge that circles the rectangle spanned by its start (bottom-left) and end (top-right),
// clockwise: up, right, down, left. It passes each corner by up to one frame's step and is pulled
// back onto it in the next frame, so it never drifts off its rectangle.
#pragma once
#include "game/core/PlatformBase.h"

class PlatformRoundMove : public PlatformBase {
public:
    bool isRoundLeft = false, isRoundRight = false, isRoundUp = true, isRoundDown = false;

    static PlatformRoundMove* create(PlatformType type);
    void ai(float dt) override;
};
