#include "game/hazards/platforms/PlatformLeftAndRight.h"

PlatformLeftAndRight* PlatformLeftAndRight::create(PlatformType type) {
    return engine::createAutoreleased<PlatformLeftAndRight>(type);
}

void PlatformLeftAndRight::ai(float dt) {
    // With both ends in one place there is no travel: it stands, instead of stepping back and
    // forth across that place.
    if (startPos.x == endPos.x) {
        PlatformBase::ai(dt);
        return;
    }
    const float x = getPositionX();
    if (x >= endPos.x) {
        isMoveLeft = true;
        isMoveRight = false;
    } else if (x <= startPos.x) {
        isMoveRight = true;
        isMoveLeft = false;
    }
    if (isMoveLeft) dx = -speed.x * dt;
    else if (isMoveRight) dx = speed.x * dt;
    PlatformBase::ai(dt);
}
