// CallFunc: calls a function once, at its place in a sequence (or on its first step when run on
// its own). The function may stop actions, even the sequence that holds it, or remove the node.
#pragma once
#include <functional>

#include "engine/action/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // the same call
    void update(float t) override;

private:
    std::function<void()> fn_;
};

}  // namespace engine
