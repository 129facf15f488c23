// The grey-scale effect: the house draws the decorations not bought yet through it.
#pragma once
#include "game/audio/Effect.h"

class EffectGrey : public Effect {
public:
    static constexpr const char* kShaderFile = "shaders/greyScale.fsh";
    static EffectGrey* create();
};
