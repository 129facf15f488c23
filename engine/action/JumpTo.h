// JumpTo: jumps the target to a position (the distance is taken when it starts).
#pragma once
#include "engine/action/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override;  // null: absolute
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

}  // namespace engine
