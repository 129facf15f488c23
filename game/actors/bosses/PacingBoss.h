// What the two bosses that pace their arena share (the ogre chieftain and the spider): they walk
// after the hero within their arena and hurt him by contact, stop and attack when he is in reach
// once their pause has passed, count those attacks toward a skill, and act on the "event_skill"
// frame of their "skill" animation, whose end rests them like an attack's.
#pragma once
#include <string>

#include "game/actors/bosses/BossBase.h"

class PacingBoss : public BossBase {
public:
    int attackCount = 0;  // attacks begun since the last skill

protected:
    // Everything of the set-up but the boss's own fields: the data, the listeners, idle.
    bool initPacing(BaseArmatureType type);
    void onEvent(const std::string& name) override;
    void onAnimationEnded(const std::string& name) override;
    // Refreshes the body box and hurts the hero when the bodies touch; unlike a plain enemy's
    // contact it heeds neither a harmless mark nor a contact counter of the kind.
    void hurtHeroByContact();
    // With the hero in reach it stops; once rested it turns to him and attacks (counted), else it
    // idles. False when he is out of reach and nothing was done.
    bool attackInReach();
};
