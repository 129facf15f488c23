/*
 * Builds the switch-started left-right shuttle for a platform type, handed over autoreleased.
 */
#include "game/hazards/platforms/PlatformControlLeftAndRight.h"

PlatformControlLeftAndRight* PlatformControlLeftAndRight::create(PlatformType type) {
    return engine::createAutoreleased<PlatformControlLeftAndRight>(type);
}
