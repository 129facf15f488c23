// TintBy: adds a signed RGB difference to the target's colour over a duration (each channel
// clamped to 0..255). Its reverse subtracts the same difference.
#pragma once
#include <cstdint>

#include "engine/action/ActionInterval.h"
#include "engine/base/Types.h"

namespace engine {

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaR, int16_t deltaG, int16_t deltaB);
    bool init(float duration, int16_t deltaR, int16_t deltaG, int16_t deltaB);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

}  // namespace engine
