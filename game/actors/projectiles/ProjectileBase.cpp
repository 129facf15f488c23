/*
 * Gives shots the parts they share: the look of the sprite bullets, a facing taken from the
 * velocity, the impact spark, and the tests against map and hero. A shot picks its picture in
 * initProjectile, setRot turns its velocity into a facing, and its per-frame step can then ask
 * isOutOfMap and hitsTile and deal damage through hurtHero. These reach the level through
 * gameContent; while that is null there is no hero, no map and no spark, so a shot does nothing to
 * the world until the level is set.
 */
#include "game/actors/projectiles/ProjectileBase.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Animate.h"
#include "engine/action/FadeIn.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/actors/Hero.h"
#include "game/core/KindTable.h"
#include "game/core/LevelServices.h"
#include "game/data/FrameAnimation.h"
#include "game/world/GameMap.h"

using engine::Rect;
using engine::Vec2;

namespace {
// The spider's shot: a pulsing orb of three frames, a little larger than drawn.
constexpr float kOrbFrameDelay = 0.05f;
constexpr float kOrbScale = 1.2f;
constexpr float kOrbFadeSeconds = 0.2f;
// The plain bullet has a picture of its own; a very short fade keeps it from popping out of the
// muzzle's edge.
constexpr float kBulletFadeSeconds = 0.05f;
const char* const kBulletFrame = "bullet.png";
}  // namespace

// The larger of the two lower edges and the smaller of the two upper ones bound the overlap: spans
// 0 to 10 and 6 to 20 share 6 to 10, so the centre is 8. Rectangles that do not meet give a point
// in the gap between them, so test for an intersection first.
Vec2 overlapCentre(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Vec2((x0 + x1) / 2, (y0 + y1) / 2);
}

bool ProjectileBase::initProjectile(ProjectileType type) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    if (type == Projectile_Spider_Shot) {
        if (engine::SpriteFrame* f = frames->getSpriteFrameByName("dy1.png")) setSpriteFrame(f);
        fadeIn(kOrbFadeSeconds);
        runAction(FrameAnimation::getAnimation(3, "dy%d.png", kOrbFrameDelay, 1, true, true));
        setScale(kOrbScale);
    } else if (type == Projectile_Bullet) {
        if (engine::SpriteFrame* f = frames->getSpriteFrameByName(kBulletFrame)) setSpriteFrame(f);
        fadeIn(kBulletFadeSeconds);
    }
    setMyProjectileType(type);
    return true;
}

void ProjectileBase::fadeIn(float seconds) { runAction(engine::FadeIn::create(seconds)); }

void ProjectileBase::setRot() {
    const Vec2 v = getSpeed();
    if (v.x > 0 && v.y == 0) faceTo(Direction_Right);
    else if (v.x < 0 && v.y == 0) faceTo(Direction_Left);
    else if (v.x == 0 && v.y > 0) faceTo(Direction_Up);
    else if (v.x == 0 && v.y < 0) faceTo(Direction_Down);
    else faceTo(kSlanted);
}

// Rotation runs clockwise in degrees while atan2 runs counterclockwise, hence the minus: a
// velocity of (100, 100) gives -45, in line with -90 for up. The slanted case reads getSpeed, so
// the velocity must be set beforehand.
void ProjectileBase::faceTo(int dir) {
    switch (dir) {
    case Direction_Left: setFlippedX(true); break;
    case Direction_Right: setFlippedX(false); break;
    case Direction_Up: setRotation(-90); break;
    case Direction_Down: setRotation(90); break;
    default: {
        const Vec2 v = getSpeed();
        setRotation(static_cast<float>(-std::atan2(v.y, v.x) * 180.0 / M_PI));
        break;
    }
    }
    setMyDirection(dir);
}

void ProjectileBase::showExplore() {
    const Rect box = getBoundingBox();
    const float w = box.size.width, h = box.size.height;
    const Vec2 p = getPosition();
    switch (getMyDirection()) {
    case Direction_Left: showExplore(Vec2(p.x - w / 2, p.y)); break;
    case Direction_Right: showExplore(Vec2(p.x + w / 2, p.y)); break;
    case Direction_Up: showExplore(Vec2(p.x, p.y + h / 2)); break;
    case Direction_Down: showExplore(Vec2(p.x, p.y - h / 2)); break;
    default: showExplore(p); break;
    }
}

void ProjectileBase::showExplore(const Vec2& point) {
    if (gameContent) gameContent->showCollsionEffect(point);
}

Hero* ProjectileBase::hero() const { return gameContent ? gameContent->getMyHero() : nullptr; }

// Has to run after the hit is dealt, because death is judged by the sum: hp 3 with damages -3
// gives 0 and counts, with -2 it does not.
void ProjectileBase::checkKillHero() {
    Hero* h = hero();
    if (!h || h->hp + h->damages > 0) return;
    if (KindTable::armatureHas(shooterType, Kind_CountsHeroKills)) gameContent->addAchievementDataCount("CJ11", 1);
}

void ProjectileBase::hurtHero(int damage) {
    Hero* h = hero();
    if (!h || h->isInvincible) return;
    h->dealHurt(damage);
    checkKillHero();
}

// With the position as the sprite's centre, a shot 40 points wide on a map 2000 wide is out beyond
// x 2020 or below x -20.
bool ProjectileBase::isOutOfMap() const {
    const GameMap* map = gameContent ? gameContent->getGameMap() : nullptr;
    if (!map) return false;
    const engine::Size s = getBoundingBox().size;
    const Vec2 p = getPosition();
    return p.x < -s.width / 2 || p.x > map->getMapWidth() + s.width / 2 || p.y < -s.height / 2 ||
           p.y > map->getMapHeigh() + s.height / 2;
}

bool ProjectileBase::hitsTile() {
    GameMap* map = gameContent ? gameContent->getGameMap() : nullptr;
    return map && map->checkCollisionsForBullet(this);
}
