/*
 * Creates an autoreleased effect, or returns null if its shader cannot be set up.
 */
#include "game/audio/EffectGrey.h"

EffectGrey* EffectGrey::create() {
    auto* effect = new EffectGrey();
    if (!effect->initGLProgramState(kShaderFile)) {
        effect->release();
        return nullptr;
    }
    effect->autorelease();
    return effect;
}
