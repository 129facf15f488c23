// Blink: hides and shows the target `times` times over a duration (each blink: hidden for the
// first half of its slice, shown for the second). When stopped, the target gets back the
// visibility it had when the blink started.
#pragma once
#include "engine/action/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

}  // namespace engine
