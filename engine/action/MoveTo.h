// MoveTo: moves the target to a position over a duration (the distance is taken when it starts).
#pragma once
#include "engine/action/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // null: absolute
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

}  // namespace engine
