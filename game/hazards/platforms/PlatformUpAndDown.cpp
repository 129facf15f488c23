#include "game/hazards/platforms/PlatformUpAndDown.h"

PlatformUpAndDown* PlatformUpAndDown::create(PlatformType type) {
    return engine::createAutoreleased<PlatformUpAndDown>(type);
}

void PlatformUpAndDown::ai(float dt) {
    // With both ends in one place there is no travel: it stands, instead of stepping back and
    // forth across that place.
    if (startPos.y == endPos.y) {
        PlatformBase::ai(dt);
        return;
    }
    const float y = getPositionY();
    if (y >= endPos.y) {
        isMoveDown = true;
        isMoveUp = false;
    } else if (y <= startPos.y) {
        isMoveUp = true;
        isMoveDown = false;
    }
    if (isMoveDown) dy = -speed.y * dt;
    else if (isMoveUp) dy = speed.y * dt;
    PlatformBase::ai(dt);
}
