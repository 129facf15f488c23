#include "game/actors/EnemyFollow.h"

#include <algorithm>

#include "game/actors/Hero.h"

namespace {
// Within this many points of the hero's x the follower stands still instead of jittering.
constexpr float kStandBand = 10;
}  // namespace

EnemyFollow* EnemyFollow::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyFollow>(type); }

bool EnemyFollow::init(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    initListener();
    idle();
    return true;
}

void EnemyFollow::ai(float dt) {
    EnemyBase::ai(dt);
    Hero* h = hero();
    if (!h) return;
    const float x = getPositionX(), hx = h->getPositionX();
    if (x > hx + kStandBand) {
        isMoveLeft = true;
        isMoveRight = false;
        faceTo(Direction_Left);
        speed = baseSpeed;
    } else if (x < hx - kStandBand) {
        isMoveRight = true;
        isMoveLeft = false;
        faceTo(Direction_Right);
        speed = baseSpeed;
    } else {
        isMoveLeft = isMoveRight = false;
        speed = engine::Vec2(0, 0);
    }
}

void EnemyFollow::updatePos(float dt) {
    ai(dt);
    steer();
    nextPosition = getPosition() + velocity * dt;
    nextPosition.x = std::clamp(nextPosition.x, std::min(startPos.x, endPos.x), std::max(startPos.x, endPos.x));
    setPosition(nextPosition);
}
