/*
 * Compares the hero with what the previous step saved and turns the differences into dust, a
 * squash and a sound. step gathers air time and fall speed while he is off the ground, spends them
 * on the landing, and saves stance, facing and second-jump state at its end, so it relies on
 * running once per frame. puff makes the sprites, which remove themselves.
 */
#include "game/level/MotionDust.h"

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
#include "game/actors/Hero.h"
#include "game/level/GameLayer.h"
#include "game/world/GameMap.h"

using engine::Vec2;

namespace {
constexpr int kDustZ = 99;  // just behind the actors' sparks, in front of the tiles
}

void MotionDust::step(float dt) {
    Hero* h = level_.getMyHero();
    if (!h || !h->isVisible()) return;
    const bool standing = h->isOnGround || h->isOnPlatform;
    const bool left = h->isFaceLeft();
    const Vec2 feet = h->getPosition();
    // The first visible frame only sets the baseline, so his initial facing or an already used
    // second jump does not count as a change.
    if (!seen_) {
        seen_ = true;
        wasStanding_ = standing;
        wasFacingLeft_ = left;
        secondJump_ = h->isSecondJumpUsed;
    }
    if (!standing) {
        ++airFrames_;
        // Keeps the fastest downward speed of the flight; rising gives a negative value and leaves
        // it at 0.
        fallSpeed_ = std::max(fallSpeed_, -h->velocity.y);
    } else if (!wasStanding_ && airFrames_ >= kMinAirFrames) {
        // Landing: harder falls raise more dust and press him flatter.
        const float hard = std::clamp(fallSpeed_ / 900.0f, 0.3f, 1.0f);
        // A fall at 450 gives hard 0.5: puffs of size 0.7 with a drift of 55 to each side, and a
        // squash depth of 0.16.
        for (int i = 0; i < 3; ++i) {
            puff(feet + Vec2(-8.0f - 6 * i, 2), -40 - 30 * hard, 0.5f + 0.4f * hard);
            puff(feet + Vec2(8.0f + 6 * i, 2), 40 + 30 * hard, 0.5f + 0.4f * hard);
        }
        squashLeft_ = kSquashSeconds;
        squashDepth_ = 0.1f + 0.12f * hard;
        level_.playEffect(kLandSound);
    }
    if (standing) {
        // Cleared only after the landing above has read them; hops too short for dust are reset
        // here too.
        airFrames_ = 0;
        fallSpeed_ = 0;
        // Turning at speed kicks up a puff behind him.
        if (left != wasFacingLeft_ && std::fabs(h->velocity.x) >= 0.6f * std::max(1.0f, h->baseSpeed.x))
            puff(feet + Vec2(left ? 14.0f : -14.0f, 2), left ? 50.0f : -50.0f, 0.6f);
    }
    if (h->isSecondJumpUsed && !secondJump_) {
        trailLeft_ = 0.3f;
        trailTick_ = 0;
    }
    if (trailLeft_ > 0) {
        trailLeft_ -= dt;
        // Puffs on the first step and every third after it, while dt alone decides how long the
        // trail lasts.
        if (trailTick_++ % 3 == 0) puff(h->getCenterPoint() - Vec2(0, 20), 0, 0.45f);
    }

    squashY_ = 1;
    if (squashLeft_ > 0) {
        squashLeft_ = std::max(0.0f, squashLeft_ - dt);
        const float k = squashLeft_ / kSquashSeconds;  // 1 at the landing, 0 when it has sprung back
        // With depth 0.16 he starts near 0.84 high and, below, about 1.13 wide.
        squashY_ = 1 - squashDepth_ * std::sin(k * 3.14159265f * 0.5f);
    }
    // Set on every step, so the scale returns to 1 once the squash is over.
    if (h->skeleton)
        h->skeleton->setDrawTransform(engine::AffineTransform::scaling(1 + (1 - squashY_) * 0.8f, squashY_));

    wasStanding_ = standing;
    wasFacingLeft_ = left;
    secondJump_ = h->isSecondJumpUsed;
}

void MotionDust::puff(const Vec2& at, float dx, float size) {
    GameMap* map = level_.gameMap;
    if (!map) return;
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("dust.png");
    if (!s) return;
    ++puffs_;
    s->setName("dust");
    const float t = random_.range(0.3f, 0.45f);
    s->setColor(engine::Color3B(205, 185, 155));
    s->setOpacity(235);
    s->setScale(size * random_.range(0.8f, 1.1f));
    s->setPosition(at + Vec2(0, 8 * size));
    map->addChild(s, kDustZ);
    // The removal comes after the parallel actions, which all last t; without it faded puffs would
    // pile up on the map.
    s->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(t, Vec2(dx * random_.range(0.6f, 1.0f), random_.range(8, 22))),
                              engine::FadeOut::create(t), engine::ScaleTo::create(t, size * 1.6f)),
        engine::CallFunc::create([s] { s->removeFromParent(); })));
}
