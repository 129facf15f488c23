/*
 * Turns the events and endings of an enemy's skeleton animations into attacks. initListener needs
 * a loaded skeleton: it checks for the pieces an attack relies on, then hooks up the callbacks.
 * The attack event only leaves a mark, which the next beginShooterStep picks up to create the
 * missiles; the end of the animation resets the timer and state so that another attack can begin.
 */
#include "game/actors/EnemyAttackBase.h"

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Timeline.h"
#include "game/actors/Hero.h"
#include "game/core/KindTable.h"
#include "game/core/LevelServices.h"

using engine::Rect;
using engine::Vec2;

namespace {
const char* const kAttackAnimation = "attack";
const char* const kAttackEvent = "event_attack";
// Must equal the value BaseArmature::dead tests for. Being below zero, it also keeps attack from
// starting again.
constexpr int kQuietRemoval = -100;

bool hasEvent(const engine::skel::Animation* animation, const std::string& name) {
    for (const auto& timeline : animation->getTimelines())
        if (auto* events = dynamic_cast<const engine::skel::EventTimeline*>(timeline.get()))
            for (const engine::skel::Event& e : events->getEvents())
                if (e.data && e.data->name == name) return true;
    return false;
}
}  // namespace

// An empty result means nothing is missing. The event is looked for only when the animation
// exists, so a missing animation is not reported twice.
std::string EnemyAttackBase::missingPieces() const {
    if (!skeleton) return "a skeleton";
    std::string missing;
    auto add = [&missing](const std::string& piece) { missing += (missing.empty() ? "\"" : ", \"") + piece + "\""; };
    if (!skeleton->getRegionAttachment(kAttackBox)) add(kAttackBox);
    const engine::skel::Animation* attackAnimation = skeleton->findAnimation(kAttackAnimation);
    if (!attackAnimation) add(kAttackAnimation);
    else if (!hasEvent(attackAnimation, kAttackEvent)) add(kAttackEvent);
    return missing;
}

void EnemyAttackBase::initListener() {
    const std::string missing = missingPieces();
    if (!missing.empty()) {
        // An attack without its animation would never reach the complete listener below, which is
        // what resets the state.
        canStrike = false;
        const ArmatureKind* kind = KindTable::armature(getMyBaseArmatureType());
        engine::log("%s: armature type %d (%s) lacks %s; %s", kindName(), static_cast<int>(getMyBaseArmatureType()),
                    kind ? kind->name : "unknown", missing.c_str(), withoutPieces());
    }
    if (!skeleton) return;
    skeleton->setEventListener([this](engine::skel::TrackEntry*, engine::skel::Event* e) {
        if (!e || !e->data) return;
        const std::string& name = e->data->name;
        if (name == kAttackEvent) {
            // The mark holds a single value, so two events before the next step give one shot.
            setCurrentFrameType(Frame_Attack);
        } else if (name == "event_sound") {
            if (!playsSounds() || !gameContent) return;
            // A string on the event itself takes precedence over the default in its data.
            const std::string& file = e->stringValue.empty() ? e->data->stringValue : e->stringValue;
            gameContent->playSound(getMyBaseArmatureType(), file);
        } else {
            onEvent(name);
        }
    });
    skeleton->setCompleteListener([this](engine::skel::TrackEntry* entry) {
        if (!entry || !entry->getAnimation()) return;
        const std::string& name = entry->getAnimation()->getName();
        // Matches any name containing the word, so "attack_2" would end an attack as well.
        if (name.find(kAttackAnimation) != std::string::npos) {
            attackTimer = 0;
            // Set directly, because changeState refuses to leave State_Attack.
            setActionState(State_None);
            // The exploding kinds go off once: the mark on their hit points has the level remove
            // them quietly, without a burst or coins.
            if (KindTable::armatureHas(getMyBaseArmatureType(), Kind_SelfDestructs)) hp = kQuietRemoval;
            onAttackEnded();
        } else {
            onAnimationEnded(name);
        }
    });
}

void EnemyAttackBase::attack() {
    // One that has blown itself up waits for the level to clear it; it does not go off again.
    if (canStrike && hp > 0) EnemyBase::attack();
}

// The middle of the attack box's front edge: a box from (100, 50) to (140, 70) gives (100, 60)
// facing left and (140, 60) facing right.
Vec2 EnemyAttackBase::muzzle() {
    const Rect a = getBodyRect(kAttackBox);
    const float y = a.origin.y + a.size.height / 2;
    return isFaceLeft() ? Vec2(a.origin.x, y) : Vec2(a.origin.x + a.size.width, y);
}

Vec2 EnemyAttackBase::straightShotSpeed() { return Vec2(isFaceLeft() ? -kShotSpeed : kShotSpeed, 0); }

bool EnemyAttackBase::isHeroInFront() {
    Hero* h = hero();
    if (!h) return false;
    const float x = getPositionX(), hx = h->getPositionX();
    const bool ahead = isFaceLeft() ? x >= hx : x <= hx;
    // The two bodies must overlap in height, at any distance. A hero whose top just meets this
    // actor's bottom counts; one whose bottom just meets its top does not.
    return ahead && getBottomY() <= h->getTopY() && getTopY() > h->getBottomY();
}

void EnemyAttackBase::faceHero() {
    Hero* h = hero();
    if (!h) return;
    faceTo(getPositionX() > h->getPositionX() ? Direction_Left : Direction_Right);
}

void EnemyAttackBase::shoot(ProjectileType type, const Vec2& from, const Vec2& velocity, bool through) {
    if (gameContent) gameContent->addProjectile(getMyBaseArmatureType(), type, from, velocity, through);
}

// A zero vector stands for no hero as well as for one at the same position.
Vec2 EnemyAttackBase::heroOffset() {
    Hero* h = hero();
    if (!h) return Vec2();
    return h->getPosition() - getPosition();
}

// True tells the caller to carry on with its step; false means there is no hero or the shot has
// just been made. The timer does not advance without a hero.
bool EnemyAttackBase::beginShooterStep(float dt) {
    EnemyBase::ai(dt);
    if (!hero()) return false;
    attackTimer += dt;
    if (getCurrentFrameType() != Frame_Attack) return true;
    // Cleared before the missiles are made, so one event fires once.
    setCurrentFrameType(Frame_None);
    createMissiles();
    return false;
}
