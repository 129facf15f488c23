// ScaleBy: multiplies the target's scale by x and y factors over a duration.
#pragma once
#include "engine/action/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float byX_ = 1, byY_ = 1;
};

}  // namespace engine
