/*
 * Builds the switch-started up-down shuttle for a platform type, handed over autoreleased.
 */
#include "game/hazards/platforms/PlatformControlUpAndDown.h"

PlatformControlUpAndDown* PlatformControlUpAndDown::create(PlatformType type) {
    return engine::createAutoreleased<PlatformControlUpAndDown>(type);
}
