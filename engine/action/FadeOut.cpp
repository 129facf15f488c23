/*
 * Fades to opacity 0 by giving FadeTo a fixed end value, so a copy or reverse needs only the
 * duration.
 */
#include "engine/action/FadeOut.h"

#include "engine/action/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }
bool FadeOut::init(float duration) { return FadeTo::init(duration, 0); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

}  // namespace engine
