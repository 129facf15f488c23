// A short shake: while it runs, its target jumps to random offsets around where it stood when the
// action started (up to the strength on each axis), and it goes back there when the action stops.
#pragma once
#include "engine/action/ActionInterval.h"
#include "engine/base/Types.h"

class Shark : public engine::ActionInterval {
public:
    static Shark* create(float duration, float strength);
    static Shark* create(float duration, float strengthX, float strengthY);
    bool init(float duration, float strengthX, float strengthY);

    Shark* clone() const override;
    Shark* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    engine::Vec2 startPosition_;
    float strengthX_ = 0, strengthY_ = 0;
};

// A uniform number in [a, b) from the game's 31-bit source.
float fgRangeRand(float a, float b);
