/*
 * Runs a ledge through standing, reddening, broken and restored on a single timer, standingTime,
 * which is reset at each change between whole and broken. While broken it skips the base step, so
 * the hero cannot land on it.
 */
#include "game/hazards/platforms/PlatformNormalAndBreak.h"

#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "game/core/HeroContact.h"

using engine::Color3B;

PlatformNormalAndBreak* PlatformNormalAndBreak::create(PlatformType type) {
    return engine::createAutoreleased<PlatformNormalAndBreak>(type);
}

void PlatformNormalAndBreak::setAllColor(const Color3B& c) {
    for (engine::Node* child : getChildren()) child->setColor(c);
    // The platform's own colour is kept in step because ai reads it back to work out the next
    // shade.
    setColor(c);
}

void PlatformNormalAndBreak::ai(float dt) {
    if (isBroken) {
        standingTime += dt;
        if (standingTime < kBrokenSeconds) return;  // nothing to stand on yet
        setAllColor(Color3B::WHITE);
        standingTime = 0;
        isBroken = false;
        runAction(engine::FadeIn::create(kFadeSeconds));
        for (engine::Node* child : getChildren()) child->runAction(engine::FadeIn::create(kFadeSeconds));
        return;
    }
    PlatformBase::ai(dt);
    HeroContact* h = hero();
    // The base step must run first, as it refreshes onPlatform. That flag belongs to the hero and
    // does not say which platform holds him, hence the overlap test.
    if (!h || !h->onPlatform() || !heroStandsOn()) {
        setAllColor(Color3B::WHITE);
        standingTime = 0;
        return;
    }
    standingTime += dt;
    if (standingTime >= kStandSeconds) {
        standingTime = 0;
        isBroken = true;
        runAction(engine::FadeOut::create(kFadeSeconds));
        for (engine::Node* child : getChildren()) child->runAction(engine::FadeOut::create(kFadeSeconds));
    } else if (standingTime < kRedSeconds) {
        setAllColor(Color3B::WHITE);
    } else {
        // From white to pure red in 51 steps of 5.
        const Color3B c = getColor();
        // Stopping at 0 matters: another 5 off would wrap the byte to 251. The steps count frames,
        // not seconds.
        if (c.g != 0 && c.b != 0)
            setAllColor(Color3B(c.r, static_cast<uint8_t>(c.g - 5), static_cast<uint8_t>(c.b - 5)));
    }
}
