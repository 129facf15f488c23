// A still ledge that crumbles under the hero: after one second of standing it reddens, after two
// it fades away and lets him fall, and three seconds later it fades back in, whole. Stepping off
// before it breaks makes it white again and restarts the count.
#pragma once
#include "game/core/PlatformBase.h"

class PlatformNormalAndBreak : public PlatformBase {
public:
    float standingTime = 0;  // seconds stood on (or, broken, seconds since it broke)
    bool isBroken = false;

    static PlatformNormalAndBreak* create(PlatformType type);
    void ai(float dt) override;

    static constexpr float kStandSeconds = 2;   // standing this long breaks it
    static constexpr float kRedSeconds = 1;     // it starts reddening after this
    static constexpr float kBrokenSeconds = 3;  // gone this long
    static constexpr float kFadeSeconds = 0.5f;

private:
    void setAllColor(const engine::Color3B& c);
};
