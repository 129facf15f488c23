/*
 * Fixes the goal of FadeTo at 255; the fade begins at whatever opacity the target has when
 * started.
 */
#include "engine/action/FadeIn.h"

#include "engine/action/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }
bool FadeIn::init(float duration) { return FadeTo::init(duration, 255); }
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

}  // namespace engine
