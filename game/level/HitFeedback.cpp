/*
 * Turns hits, blasts and boss deaths into flashes, flying sparks and camera kicks. The event
 * methods only start an effect; step then carries the kick forward with the frame time and hands
 * it the map, while the sparks run as actions on their own sprites. The level is held by reference
 * and asked for its hero and map anew at each use, so it must outlive this object.
 */
#include "game/level/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/action/CallFunc.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/BaseArmature.h"
#include "game/actors/Hero.h"
#include "game/level/GameLayer.h"
#include "game/world/GameMap.h"

using engine::Vec2;

namespace {
constexpr int kSparkZ = 100001;
}  // namespace

void HitFeedback::onHit(BaseArmature* actor, int damage) {
    if (!actor || damage <= 0) return;
    // A blow that keeps landing every frame (standing in a beam) flashes and sparks once, not
    // sixty times a second.
    const bool fresh = !actor->skeleton || actor->skeleton->getFlash() < 0.3f;
    const bool hero = actor == level_.getMyHero();
    // The hurt hero blinks out for his first tenth of a second: his flash lasts into the blink's
    // first visible frames.
    if (actor->skeleton) actor->skeleton->flashWhite(hero ? kHeroFlashSeconds : kFlashSeconds);
    // fresh was read before flashWhite, because the new flash would otherwise make a first blow
    // look like a repeated one.
    if (!fresh) return;
    sparks(actor->getCenterPoint(), damage, hero ? engine::Color3B(255, 90, 60) : engine::Color3B(255, 230, 120));
    if (hero) kick.kick(4, 0.15f);
    else if (actor->isBossKind()) kick.kick(3, 0.1f);
}

void HitFeedback::onBlast(const Vec2& position) {
    Hero* h = level_.getMyHero();
    if (!h) return;
    const float d = position.distance(h->getPosition());
    // The kick weakens with distance: 6 on the spot, 3.5 at 180 points and just over 1 near the
    // edge at 360.
    if (d < kBlastReach) kick.kick(5 * (1 - d / kBlastReach) + 1, 0.15f);
}

void HitFeedback::onBossDied() { kick.kick(10, 0.6f); }

void HitFeedback::step(float dt) { kick.step(dt, level_.gameMap); }

void HitFeedback::sparks(const Vec2& at, int damage, const engine::Color3B& colour) {
    GameMap* map = level_.gameMap;
    if (!map) return;
    // One point of damage gives 5 sparks reaching up to 42 points. The count stays at 14 from 6
    // damage on, the reach at 90 from 5 on.
    const int n = std::clamp(3 + 2 * damage, 4, 14);
    const float reach = std::min(30.0f + 12.0f * float(damage), 90.0f);
    for (int i = 0; i < n; ++i) {
        engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("spark.png");
        if (!s) return;
        const float angle = random_.range(0, 6.2831853f);
        const float far = reach * random_.range(0.5f, 1.0f);
        s->setName("spark");
        s->setColor(i % 3 == 0 ? engine::Color3B::WHITE : colour);
        s->setScale(random_.range(0.7f, 1.2f) * (damage > 2 ? 1.3f : 1.0f));
        s->setPosition(at + Vec2(random_.range(-6, 6), random_.range(-6, 6)));
        map->addChild(s, kSparkZ);
        const float t = random_.range(0.18f, 0.3f);
        // Flight, fading and shrinking run together for t seconds; then the sprite takes itself
        // off the map, so spent sparks do not pile up.
        s->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveBy::create(t, Vec2(std::cos(angle), std::sin(angle)) * far),
                                  engine::FadeOut::create(t), engine::ScaleTo::create(t, 0.2f)),
            engine::CallFunc::create([s] { s->removeFromParent(); })));
    }
}
