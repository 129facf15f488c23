// JumpBy: moves the target by a distance in `jumps` parabolic hops of the given height. Stacks
// with other moves like MoveBy.
#pragma once
#include "engine/action/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace engine
