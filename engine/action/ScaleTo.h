// ScaleTo: scales the target to x and y factors over a duration.
#pragma once
#include "engine/action/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;  // null: absolute
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

}  // namespace engine
