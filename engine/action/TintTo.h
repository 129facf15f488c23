// TintTo: changes the target's colour to an RGB value over a duration.
#pragma once
#include <cstdint>

#include "engine/action/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);

    TintTo* clone() const override;
    TintTo* reverse() const override;  // null: absolute
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_, from_;
};

}  // namespace engine
