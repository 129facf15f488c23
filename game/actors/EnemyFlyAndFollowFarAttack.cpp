#include "game/actors/EnemyFlyAndFollowFarAttack.h"

#include "game/actors/Hero.h"
#include "game/core/LevelServices.h"

using engine::Vec2;

namespace {
// The height band above the hero's feet it keeps while in range; it drops bombs from above the
// lower edge only.
constexpr float kHoverLow = 96;
constexpr float kHoverHigh = 192;
// Within this many points of the hero's x it keeps facing right instead of flickering.
constexpr float kFacingBand = 10;
}  // namespace

EnemyFlyAndFollowFarAttack* EnemyFlyAndFollowFarAttack::create(BaseArmatureType type) {
    return engine::createAutoreleased<EnemyFlyAndFollowFarAttack>(type);
}

bool EnemyFlyAndFollowFarAttack::init(BaseArmatureType type) { return initEnemy(type); }

void EnemyFlyAndFollowFarAttack::faceHeroInFlight() {
    faceTo(getPositionX() >= hero()->getPositionX() + kFacingBand ? Direction_Left : Direction_Right);
}

void EnemyFlyAndFollowFarAttack::ai(float dt) {
    EnemyBase::ai(dt);
    Hero* h = hero();
    if (!h || !gameContent) return;
    attackTimer += dt;
    const Vec2 hp = h->getPosition();
    const float d = getPosition().distance(hp);
    if (d > gameContent->getVisibleSize().width) {
        // Too far off: it waits where it is.
    } else if (d <= attackRange) {
        faceHeroInFlight();
        if (getPositionY() < hp.y + kHoverLow) setPositionY(getPositionY() + baseSpeed.x * dt);
        else if (getPositionY() > hp.y + kHoverHigh) setPositionY(getPositionY() - baseSpeed.x * dt);
        if (getPositionY() >= hp.y + kHoverLow && attackTimer >= attackInterval) attack();
        else idle();
    } else if (getActionState() != State_Attack) {
        setPosition(getPosition() + (hp - getPosition()).getNormalized() * (baseSpeed.x * dt));
        faceHeroInFlight();
        idle();
    }
    if (getCurrentFrameType() == Frame_Attack) {
        setCurrentFrameType(Frame_None);
        createMissiles();
    }
}

void EnemyFlyAndFollowFarAttack::createMissiles() {
    Hero* h = hero();
    if (!h) return;
    const Vec2 from = muzzle();
    Vec2 aim = (h->getCenterPoint() - from).getNormalized();
    if (aim.x == 0 && aim.y == 0) aim = Vec2(0, -1);  // the muzzle sits on the hero's centre: straight down
    shoot(Projectile_Bomber_Bomb, from, aim * kShotSpeed, true);
}
