/*
 * Provides the set-up, contact damage and attack decision that subclasses call from their own
 * updatePos and ai. attackInReach depends on the subclass to advance attackTimer and to clear
 * attackCount when it uses a skill.
 */
#include "game/actors/bosses/PacingBoss.h"

#include "game/actors/Hero.h"

bool PacingBoss::initPacing(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    isMoveLeft = isMoveRight = false;
    isBoss = true;
    attackCount = 0;
    attackTimer = 0;
    initListener();
    idle();
    return true;
}

void PacingBoss::onEvent(const std::string& name) {
    if (name == "event_skill") setCurrentFrameType(Frame_Skill);
}

void PacingBoss::onAnimationEnded(const std::string& name) {
    if (name.find("skill") == std::string::npos) return;
    // Without this the subclass's ai would keep returning from its attack branch and choose
    // nothing new.
    setActionState(State_None);
    attackTimer = 0;
}

void PacingBoss::hurtHeroByContact() {
    refreshCurrentBodyRect();
    Hero* h = hero();
    // Tested on each call while the bodies overlap; here only isInvincible holds back repeated
    // damage.
    if (h && !h->isInvincible && getBodyRect(kBodyBox).intersectsRect(h->getBodyRect(kBodyBox))) {
        h->dealHurt(ATTACK);
        checkKillHero();
    }
}

bool PacingBoss::attackInReach() {
    if (!isHeroInRange()) return false;
    isMoveLeft = isMoveRight = false;
    speed = engine::Vec2();
    if (attackTimer >= attackInterval) {
        ++attackCount;
        faceHeroNow();
        attack();
    } else {
        idle();
    }
    // True even when it merely idles, so the caller does not go on to follow the hero.
    return true;
}
