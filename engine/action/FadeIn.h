// FadeIn: fades the target to full opacity over a duration; reversed, it is a FadeOut.
#pragma once
#include "engine/action/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace engine
