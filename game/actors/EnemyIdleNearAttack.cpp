/*
 * Runs the enemies that keep their place and strike when the hero is near, some of them hidden at
 * first. For a hidden one the path is exist, which starts the walk entrance, then event_exist,
 * which makes it visible, and only then does the attack timer run. ai starts an attack; the hit or
 * shot follows in a later step, when the animation has marked the attack frame.
 */
#include "game/actors/EnemyIdleNearAttack.h"

#include <cmath>

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/Hero.h"
#include "game/core/LevelServices.h"
#include "game/core/Pitfall.h"

namespace {
// How far above or below the hero may stand and still be struck.
constexpr float kSneakReachY = 128;
constexpr float kReachY = 96;
}  // namespace

EnemyIdleNearAttack* EnemyIdleNearAttack::create(BaseArmatureType type) {
    return engine::createAutoreleased<EnemyIdleNearAttack>(type);
}

bool EnemyIdleNearAttack::hides() const { return myBaseArmatureType == Sneak_Attack || myBaseArmatureType == Cirrus; }

bool EnemyIdleNearAttack::init(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    isMoveLeft = isMoveRight = false;
    initListener();
    // initEnemy would put a hidden kind into its idle pose at once, so the set-up is spelled out
    // here.
    if (hides()) {
        setVisible(false);
        isRevealed = false;
    } else {
        idle();
    }
    return true;
}

void EnemyIdleNearAttack::ai(float dt) {
    EnemyBase::ai(dt);
    Hero* h = hero();
    if (!h) return;
    if (isVisible()) attackTimer += dt;
    if (getMyBaseArmatureType() == E_Trap) {
        // The mine goes off on contact; neither timer nor range matters.
        if (getBodyRect(kBodyBox).intersectsRect(h->getBodyRect(kBodyBox))) attack();
    } else {
        const engine::Vec2 d = heroOffset();
        const float dx = std::fabs(std::trunc(d.x)), dy = std::fabs(std::trunc(d.y));
        // isRevealed stops exist from restarting the entrance in the steps before event_exist
        // makes the enemy visible.
        if (hides() && !isVisible() && !isRevealed && dx < attackRange && dy < attackRange) exist();
        const float reachY = getMyBaseArmatureType() == Sneak_Attack ? kSneakReachY : kReachY;
        if (attackTimer >= attackInterval && dx < attackRange && dy < reachY) {
            faceTo(h->getPositionX() > getPositionX() ? Direction_Right : Direction_Left);
            attack();
        }
    }
    if (getCurrentFrameType() == Frame_Attack) {
        // Cleared at once so that one attack frame gives one hit.
        setCurrentFrameType(Frame_None);
        if (getMyBaseArmatureType() == Sneak_Attack)
            shoot(Projectile_Sneak_Attack, muzzle(), straightShotSpeed(), false);
        else commonAttack();
    }
}

void EnemyIdleNearAttack::exist() {
    if (gameContent) {
        const engine::Rect body = getBodyRect(kBodyBox);
        for (auto& trap : gameContent->getPitfalls())
            if (body.containsPoint(trap->getPosition())) {
                trap->isClear = true;  // the hiding place's marker gives way
                break;
            }
    }
    isMoveLeft = isMoveRight = false;
    if (skeleton) skeleton->setAnimation(0, "walk", false);
    // Set here for the entrance; onAnimationEnded clears it when walk completes.
    setActionState(State_Idle);
    isRevealed = true;
}

void EnemyIdleNearAttack::onEvent(const std::string& name) {
    if (name == "event_exist") setVisible(true);
}

void EnemyIdleNearAttack::onAnimationEnded(const std::string& name) {
    if (hides() && name == "walk") setActionState(State_None);
}
