/*
 * Walks a rectangle with four flags of which one is set at a time; each call works out `dx` or
 * `dy` for that side and leaves the rest to the base step.
 */
#include "game/hazards/platforms/PlatformRoundMove.h"

PlatformRoundMove* PlatformRoundMove::create(PlatformType type) {
    return engine::createAutoreleased<PlatformRoundMove>(type);
}

void PlatformRoundMove::ai(float dt) {
    const float x = getPositionX();
    const float y = getPositionY();
    dx = dy = 0;
    if (isRoundUp) {
        // Past the corner, the step is the way back: at y = 103 with an end of 100, `dy` is -3.
        // The next side starts with the following call.
        if (y > endPos.y) {
            dy = endPos.y - y;
            isRoundUp = false;
            isRoundRight = true;
        } else {
            dy = speed.y * dt;
        }
    } else if (isRoundRight) {
        if (x > endPos.x) {
            dx = endPos.x - x;
            isRoundRight = false;
            isRoundDown = true;
        } else {
            dx = speed.x * dt;
        }
    } else if (isRoundDown) {
        if (y < startPos.y) {
            dy = startPos.y - y;
            isRoundDown = false;
            isRoundLeft = true;
        } else {
            dy = -speed.y * dt;
        }
    } else if (isRoundLeft) {
        if (x < startPos.x) {
            dx = startPos.x - x;
            isRoundLeft = false;
            isRoundUp = true;
        } else {
            dx = -speed.x * dt;
        }
    }
    PlatformBase::ai(dt);
}
