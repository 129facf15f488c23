// FadeOut: fades the target to full transparency over a duration; reversed, it is a FadeIn.
#pragma once
#include "engine/action/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace engine
