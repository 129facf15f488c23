// FadeTo: changes the target's opacity to a value over a duration.
#pragma once
#include <cstdint>

#include "engine/action/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;  // null: absolute
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

}  // namespace engine
