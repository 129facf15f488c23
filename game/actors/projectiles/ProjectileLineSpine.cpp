/*
 * Flies the skeleton missiles and plays out their end. The level creates one by type, places it
 * and hands itself over in setGameContent, which fixes the starting point and, for the lobbed
 * bomb, the whole path. From then on ai tests the map's edge, the hero and the tiles each frame
 * and moves the shot through fly only if none of them ended the flight. An exploding missile stays
 * where it is, and the skeleton's listeners carry it on: one raises the attack frame that ai
 * consumes, the other marks the shot dead when the explosion has played.
 */
#include "game/actors/projectiles/ProjectileLineSpine.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/BaseArmature.h"
#include "game/actors/Hero.h"
#include "game/core/LevelServices.h"

using engine::Rect;
using engine::Vec2;

namespace {
const char* const kHostFrame = "point.png";
constexpr float kBoomerangTimeScale = 0.6f;
// The lobbed bomb climbs 300 to 400 points (its control point lies this far below the thrower).
constexpr double kLobHeight = 300, kLobHeightSpread = 100;
// A hero straight below the thrower still gets a bomb that falls onto it.
constexpr double kMinLobWidth = 1;

// Zero means that initProjectile starts no fade for the type.
float fadeSecondsFor(ProjectileType type) {
    switch (type) {
    case Projectile_Bomber_Bomb: return 0.2f;
    case Projectile_Computer_Missile: return 0.3f;
    case Projectile_Sneak_Attack: return 0.2f;
    default: return 0;
    }
}

// The attachment's x and y are the centre of the box, so half the scaled size is taken off: one of
// 40 x 30 at (10, 20) with scale 0.5 becomes 20 x 15 with its origin at (0, 12.5). A missing
// skeleton or attachment gives the zero rectangle.
Rect setupBox(const engine::SkeletonAnimation* s, const std::string& slot) {
    const engine::skel::RegionAttachment* a = s ? s->getRegionAttachment(slot) : nullptr;
    if (!a) return Rect::ZERO;
    const float w = a->width * a->scaleX, h = a->height * a->scaleY;
    return Rect(a->x - w / 2, a->y - h / 2, w, h);
}
}  // namespace

ProjectileLineSpine::Files ProjectileLineSpine::filesFor(ProjectileType type) {
    switch (type) {
    case Projectile_Bomber_Bomb:
        return {"animations/Uav_enemy_effect/Uav_enemy_effect.json",
                "animations/Uav_enemy_effect/Uav_enemy_effect.atlas"};
    case Projectile_Bomb_Man_Bomb:
        return {"animations/Bomberman_enemy_effect/Bomberman_enemy_effect.json",
                "animations/Bomberman_enemy_effect/Bomberman_enemy_effect.atlas"};
    case Projectile_Computer_Missile:
        return {"animations/Boss3_effect/Boss3_effect.json", "animations/Boss3_effect/Boss3_effect.atlas"};
    case Projectile_Sneak_Attack:
        return {"animations/Sneakman_enemy/attack_fly.json", "animations/Sneakman_enemy/attack_fly.atlas"};
    default: return {};
    }
}

ProjectileLineSpine* ProjectileLineSpine::createWithType(ProjectileType type) {
    return engine::createAutoreleased<ProjectileLineSpine>(type);
}

// Fails before anything is attached when the type has no files or the skeleton does not load. The
// listeners are set before idle starts the first animation, and only the lobbed bomb measures a
// blast box; for the other types attackRect stays zero.
bool ProjectileLineSpine::initProjectile(ProjectileType type) {
    const Files files = filesFor(type);
    if (!files.json) {
        engine::log("ProjectileLineSpine: projectile type %d has no skeleton", static_cast<int>(type));
        return false;
    }
    if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kHostFrame))
        setSpriteFrame(f);
    skeleton = engine::SkeletonAnimation::createWithJsonFile(files.json, files.atlas, 1.0f);
    if (!skeleton) return false;  // the loader has named the file and the fault
    if (const float fade = fadeSecondsFor(type); fade > 0) fadeIn(fade);
    if (type == Projectile_Sneak_Attack) skeleton->setTimeScale(kBoomerangTimeScale);

    setMyProjectileType(type);
    currentFrameType = Frame_None;
    isExploding = false;
    const engine::Size host = getContentSize();
    skeleton->setPosition(host.width / 2, host.height / 2);
    skeleton->setDebugSlotsEnabled(false);
    skeleton->update(0);
    addChild(skeleton);
    initListeners();
    a = b = c = 0;
    returnRange = kReturnRange;
    isReturning = false;
    idle();
    bodyRect = setupBox(skeleton, BaseArmature::kBodyBox);
    if (type == Projectile_Bomb_Man_Bomb) attackRect = setupBox(skeleton, BaseArmature::kAttackBox);
    return true;
}

// The listeners only set flags, and the hurting and the removal happen elsewhere: ai reads the
// attack frame on its own turn, and the level clears a shot that is dead. The test for "attack"
// matters because the looping "idle" must not end a missile that is still in flight.
void ProjectileLineSpine::initListeners() {
    skeleton->setEventListener([this](engine::skel::TrackEntry*, engine::skel::Event* e) {
        if (e && e->data && e->data->name == "event_attack") setCurrentFrameType(Frame_Attack);
    });
    skeleton->setCompleteListener([this](engine::skel::TrackEntry* entry) {
        if (entry && entry->getAnimation() && entry->getAnimation()->getName() == "attack") isDead = true;
    });
}

void ProjectileLineSpine::attack() {
    skeleton->setAnimation(0, "attack", false);
    isExploding = true;
}

void ProjectileLineSpine::idle() { skeleton->setAnimation(0, "idle", true); }

Rect ProjectileLineSpine::getBodyRect(const std::string& name) const {
    Rect r;
    if (name == BaseArmature::kBodyBox) r = bodyRect;
    else if (name == BaseArmature::kAttackBox) r = attackRect;
    else return Rect::ZERO;
    return Rect(getPosition() + r.origin, r.size);
}

// The shot must already stand at its muzzle here, since startPos is what the boomerang measures
// its range from and returns to. gameContent is set first because computeLob finds the hero
// through it.
void ProjectileLineSpine::setGameContent(LevelServices* level) {
    gameContent = level;
    startPos = getPosition();
    if (getMyProjectileType() == Projectile_Bomb_Man_Bomb) computeLob();
}

void ProjectileLineSpine::computeLob() {
    Hero* h = hero();
    if (!h) return;
    const double x0 = getPositionX(), y0 = getPositionY();
    double x2 = h->getPositionX();
    const double y2 = h->getPositionY();
    const double height = kLobHeight + kLobHeightSpread * engine::engineRandom().random01();
    // The path needs three distinct x; a hero right below the thrower is reached by the narrowest
    // one instead (a division by zero would leave the bomb hanging in the air forever).
    if (std::fabs(x2 - x0) < kMinLobWidth) x2 = x0 + (x2 < x0 ? -kMinLobWidth : kMinLobWidth);
    const double dx = std::fabs(x2 - x0);
    setSpeed(Vec2(static_cast<float>(x0 < x2 ? dx : -dx), 0));
    const double xm = x2 > x0 ? x0 - dx / 2 : x0 + dx / 2;
    const double ym = y0 - height;
    // Subtracting the parabola's equation at the other two points from that at the thrower removes
    // c and leaves two equations for a and b. With the thrower at (400, 100), the hero at (600,
    // 100) and a height of 300, the third point is (300, -200), d1 is 70000 and d2 is -200000.
    // That gives b = 10, a = -0.01 and c = -2300: the bomb is at y 100 again at x 600, after a top
    // of 200 at x 500.
    const double d1 = x0 * x0 - xm * xm, d2 = x0 * x0 - x2 * x2;
    b = ((y0 - y2) * d1 - (y0 - ym) * d2) / ((x0 - x2) * d1 - (x0 - xm) * d2);
    a = ((y0 - ym) - b * (x0 - xm)) / d1;
    c = y0 - a * x0 * x0 - b * x0;
}

bool ProjectileLineSpine::fly(float dt) {
    switch (getMyProjectileType()) {
    case Projectile_Bomb_Man_Bomb: {
        const double x = getPositionX() + static_cast<double>(speed.x) * dt;
        setPosition(static_cast<float>(x), static_cast<float>(a * x * x + b * x + c));
        return true;
    }
    case Projectile_Sneak_Attack: {
        setPosition(getPosition() + speed * dt);
        // Started at x 1000 with speed 400, the star is put at exactly 1600 when it reaches or
        // passes that point, and its speed becomes -400. Without the snap an overshoot could still
        // lie beyond the range after the next, shorter step and turn the star round again. It is
        // home once x is back at 1000 or less.
        if (std::fabs(getPositionX() - startPos.x) >= returnRange) {
            setPositionX(speed.x > 0 ? startPos.x + returnRange : startPos.x - returnRange);
            speed.x = -speed.x;
            isReturning = true;
        }
        const float x = getPositionX();
        if (isReturning && ((speed.x < 0 && x <= startPos.x) || (speed.x > 0 && x >= startPos.x))) {
            isDead = true;
            return false;
        }
        return true;
    }
    default: setPosition(getPosition() + speed * dt); return true;
    }
}

void ProjectileLineSpine::ai(float dt) {
    const bool boomerang = getMyProjectileType() == Projectile_Sneak_Attack;
    // The tests use the position reached in the frame before, and their order decides the end:
    // leaving the map is silent, and a shot touching both hero and tile counts as a hit on the
    // hero. Since attack sets isExploding, the direct damage is dealt once.
    if (!isExploding) {
        Hero* h = hero();
        const Rect body = getBodyRect(BaseArmature::kBodyBox);
        const Rect heroBody = h ? h->getBodyRect(BaseArmature::kBodyBox) : Rect::ZERO;
        if (isOutOfMap()) {
            isDead = true;
        } else if (h && body.intersectsRect(heroBody)) {
            if (boomerang) {
                isDead = true;
                showExplore(overlapCentre(body, heroBody));
            } else {
                attack();
            }
            hurtHero(getATTACK());
        } else if (!isThrough && hitsTile()) {
            if (boomerang) {
                isDead = true;
                showExplore();
            } else {
                attack();
            }
        } else if (!fly(dt)) {
            return;
        }
    }
    // Clearing the frame before the test makes one event hurt at most once. This blast deals a
    // fixed 1, apart from ATTACK and on top of a direct hit.
    if (getCurrentFrameType() == Frame_Attack) {
        setCurrentFrameType(Frame_None);
        Hero* h = hero();
        if (h && !h->isInvincible &&
            getBodyRect(BaseArmature::kAttackBox).intersectsRect(h->getBodyRect(BaseArmature::kBodyBox)))
            h->dealHurt(1);
    }
}
