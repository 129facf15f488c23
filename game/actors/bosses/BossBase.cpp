/*
 * Helpers a boss calls from its own frame code to judge reach, turn, aim and draw random numbers.
 * They reach the hero through hero() and give a neutral answer when it returns null: out of range,
 * no turn, a shot straight down. missingPieces extends the enemy base's list with the boxes a boss
 * needs.
 */
#include "game/actors/bosses/BossBase.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/Hero.h"

using engine::Rect;
using engine::Vec2;

std::string BossBase::missingPieces() const {
    std::string missing = EnemyAttackBase::missingPieces();
    if (!skeleton) return missing;
    auto add = [&missing](const std::string& piece) { missing += (missing.empty() ? "\"" : ", \"") + piece + "\""; };
    if (!skeleton->getRegionAttachment(kBodyBox)) add(kBodyBox);
    if (needsSkillBox() && !skeleton->getRegionAttachment(kBodySkill)) add(kBodySkill);
    return missing;
}

// Measures only along x, from the boss's x to the hero's nearer side. With range 100, a boss at
// 500 and a hero whose right edge is at 400 give exactly 100, which counts.
bool BossBase::isHeroInRange() {
    Hero* h = hero();
    if (!h) return false;
    const float x = getPositionX(), hx = h->getPositionX();
    if (x >= hx) return std::fabs(x - h->getRightX()) <= attackRange;
    return std::fabs(x - h->getLeftX()) <= attackRange;
}

void BossBase::faceHeroNow() {
    Hero* h = hero();
    if (!h) return;
    faceTo(getPositionX() > h->getPositionX() + 1 ? Direction_Left : Direction_Right);
}

Vec2 BossBase::muzzleOf(const std::string& box) {
    const Rect r = getBodyRect(box);
    const float y = r.origin.y + r.size.height / 2;
    return isFaceLeft() ? Vec2(r.origin.x, y) : Vec2(r.origin.x + r.size.width, y);
}

Vec2 BossBase::aimedAt(const Vec2& from) {
    Hero* h = hero();
    Vec2 aim = h ? (h->getCenterPoint() - from).getNormalized() : Vec2();
    if (aim == Vec2()) aim = Vec2(0, -1);
    return aim * kAimedShotSpeed;
}

// A count of zero or less yields 0, which also avoids a modulo by zero.
int BossBase::randomMod(int n) { return n > 0 ? engine::gameRandom().rand31() % n : 0; }

float BossBase::randomFraction() {
    return static_cast<float>(static_cast<double>(engine::gameRandom().rand31()) / 2147483648.0);
}

void BossBase::standStill() {
    refreshCurrentBodyRect();
    isMoveLeft = isMoveRight = isMoveUp = isMoveDown = false;
    velocity = Vec2();
    // Equal to the current position, so no movement is left over from an earlier frame.
    nextPosition = getPosition();
    idle();
}

bool BossBase::currentAnimationHas(const char* part) const {
    if (!skeleton) return false;
    engine::skel::TrackEntry* e = skeleton->getCurrent(0);
    return e && e->getAnimation() && e->getAnimation()->getName().find(part) != std::string::npos;
}
