#include "engine/action/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) { return createAutoreleased<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

CallFunc* CallFunc::clone() const { return create(fn_); }
CallFunc* CallFunc::reverse() const { return create(fn_); }

void CallFunc::update(float t) {
    if (!fn_) return;
    // Hold a copy: the call may destroy this action (by stopping the sequence that owns it).
    auto fn = fn_;
    fn();
}

}  // namespace engine
