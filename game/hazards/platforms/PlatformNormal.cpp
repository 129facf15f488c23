/*
 * Builds the still ledge, which adds no step of its own.
 */
#include "game/hazards/platforms/PlatformNormal.h"

PlatformNormal* PlatformNormal::create(PlatformType type) { return engine::createAutoreleased<PlatformNormal>(type); }
