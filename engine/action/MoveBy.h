// MoveBy: moves the target by a distance over a duration. Moves stack: several MoveBy (or JumpBy)
// running on one node, or code moving the node meanwhile, add up instead of fighting.
#pragma once
#include "engine/action/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace engine
