/*
 * Runs a walking boss with two attacks on separate timers: a strike in reach and a laser sweep.
 * Each frame ai() deals contact damage, advances the timers and the beam, then takes one branch:
 * wait out a running attack, start the skill, stand and strike, or walk. Animation events come
 * back through onEvent(), which only leaves a frame type behind; ai() consumes it to hurt the hero
 * or launch the beam. The beam hangs on the map instead of on the boss, so `laser` is the handle
 * through which it is turned and removed.
 */
#include "game/actors/bosses/EnemyBoss1.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/actors/Hero.h"
#include "game/core/LevelServices.h"
#include "game/world/GameMap.h"

using engine::Rect;
using engine::Vec2;

namespace {
constexpr int kLaserZ = 10000;

// Whether segments ab and cd meet (touching counts).
bool segmentsMeet(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    auto side = [](const Vec2& p, const Vec2& q, const Vec2& r) { return (q - p).cross(r - p); };
    // Each sign tells on which side of one segment's line an end of the other lies; opposite signs
    // both ways mean a crossing. For a(0,0) b(2,2) c(0,2) d(2,0) the four values are -4, 4, 4, -4,
    // so they meet.
    const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto onSegment = [](const Vec2& p, const Vec2& q, const Vec2& r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    // A zero only puts the point on the endless line, so the bounding box decides whether it lies
    // within the segment itself.
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}
}  // namespace

EnemyBoss1* EnemyBoss1::create(BaseArmatureType type) { return engine::createAutoreleased<EnemyBoss1>(type); }

bool EnemyBoss1::init(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    isMoveLeft = isMoveRight = false;
    isBoss = true;
    initListener();
    idle();
    return true;
}

// Every event of the strike is the strike's frame and every event of the skill the beam's, except
// the sound cues, which only play.
void EnemyBoss1::onEvent(const std::string&) {
    if (currentAnimationHas("attack")) setCurrentFrameType(Frame_Attack);
    else if (currentAnimationHas("skill")) setCurrentFrameType(Frame_Skill);
}

void EnemyBoss1::onAnimationEnded(const std::string& name) {
    // Releasing the state lets ai() past its attack branch again, and restarting the timer here
    // makes the wait count from the end of the skill.
    if (name.find("skill") == std::string::npos) return;
    setActionState(State_None);
    skillTimer = 0;
}

void EnemyBoss1::skill1Ani() {
    // If the state change is refused nothing plays, and since skillTimer keeps its value ai()
    // tries again on the next frame.
    if (changeState(State_Attack) && skeleton) skeleton->setAnimation(0, "skill", false);
}

void EnemyBoss1::updatePos(float dt) {
    if (!canFight()) return standStill();
    EnemyBase::updatePos(dt);
}

void EnemyBoss1::ai(float dt) {
    refreshCurrentBodyRect();
    Hero* h = hero();
    if (!h) return;
    if (!h->isInvincible && getBodyRect(kBodyBox).intersectsRect(h->getBodyRect(kBodyBox))) {
        h->dealHurt(ATTACK);
        if (h->hp + h->damages < 1 && gameContent) gameContent->addAchievementDataCount("CJ11", 1);
    }
    attackTimer += dt;
    skillTimer += dt;
    laserTime += dt;
    // This runs ahead of the branches below because each of them may return, and the beam has to
    // keep turning whatever the boss is doing.
    sweep(dt);

    if (getActionState() == State_Attack) {
        if (getCurrentFrameType() == Frame_Attack) {
            // Cleared before acting, so one animation event gives one hit instead of one per
            // remaining frame of the attack.
            setCurrentFrameType(Frame_None);
            if (!h->isInvincible && getBodyRect(kAttackBox).intersectsRect(h->getBodyRect(kBodyBox)))
                h->dealHurt(ATTACK);
        } else if (getCurrentFrameType() == Frame_Skill) {
            setCurrentFrameType(Frame_None);
            startJiguang();
        }
        return;
    }
    if (skillTimer >= kSkillEvery) {
        isMoveLeft = isMoveRight = false;
        faceHeroNow();
        skill1Ani();
        return;
    }
    // In reach it stands still: a step without move flags still moves at `speed`, so clearing the
    // flags alone would let it slide on past the hero and strike facing away.
    if (isHeroInRange()) {
        isMoveLeft = isMoveRight = false;
        speed = Vec2();
        if (attackTimer >= attackInterval) attack();
        else idle();
        return;
    }
    const bool left = getPositionX() > h->getPositionX() + 1;
    isMoveLeft = left;
    isMoveRight = !left;
    faceTo(left ? Direction_Left : Direction_Right);
    speed = baseSpeed;
}

void EnemyBoss1::sweep(float dt) {
    if (!laser) return;
    if (laserTime >= kLaserSeconds) {
        destroy();
        return;
    }
    // The sprite is anchored at the beam's top and placed on the muzzle, so its position is the
    // pivot of the turn.
    const Vec2 from = laser->getPosition();
    // laserSpeed is clockwise-positive as the sprite's rotation is; the end point turns the other
    // way round in the map's counter-clockwise angles.
    laserEnd = laserEnd.rotateByAngle(from, engine::degToRad(-laserSpeed * dt));
    laser->setRotation(laser->getRotation() + laserSpeed * dt);
    Hero* h = hero();
    if (h && segmentsMeet(from, laserEnd, h->getTopCenter(), h->getBottomCenter())) h->dealHurt(ATTACK);
}

void EnemyBoss1::startJiguang() {
    destroy();  // a second skill frame restarts the sweep rather than leaving a beam behind
    engine::Sprite* beam = engine::Sprite::createWithSpriteFrameName("jiguang.png");
    if (!beam) {
        engine::log("EnemyBoss1: sprite frame \"jiguang.png\" is not loaded; the beam is drawn empty");
        beam = engine::Sprite::create();
    }
    // Anchored at its top middle, the unrotated beam hangs straight down from the muzzle, which is
    // the zero the rotations below start from.
    beam->setAnchorPoint(Vec2(0.5f, 1.0f));
    const float h = beam->getContentSize().height;
    // An empty sprite has no height, and the test keeps it from dividing by zero.
    if (h > 0) beam->setScaleY(kLaserLength / h);
    laserTime = 0;

    const Rect box = getBodyRect(kAttackBox);
    const bool right = !isFaceLeft();
    const Vec2 at = right ? Vec2(box.getMaxX(), box.getMidY()) : Vec2(box.getMinX(), box.getMidY());
    beam->setPosition(at);
    if (right) {
        // Turning a hanging beam 30 degrees counter-clockwise leaves it 60 below the horizontal on
        // the right, the same line as laserEnd's -60. At -120 degrees per second it reaches -150
        // after one second, which is 60 above. The left side mirrors this.
        beam->setRotation(-30);
        laserSpeed = -kLaserTurnRate;
        laserEnd = Vec2(at.x + kLaserLength, at.y).rotateByAngle(at, engine::degToRad(-60));
    } else {
        beam->setRotation(30);
        laserSpeed = kLaserTurnRate;
        laserEnd = Vec2(at.x - kLaserLength, at.y).rotateByAngle(at, engine::degToRad(60));
    }
    engine::Node* map = nullptr;
    if (GameMap* m = gameContent ? gameContent->getGameMap() : nullptr) map = m->tiledMap;
    if (!map) map = getParent();
    if (map) map->addChild(beam, kLaserZ);
    laser = beam;
}

void EnemyBoss1::destroy() {
    if (!laser) return;
    laser->removeFromParentAndCleanup(true);
    laser = nullptr;
}

void EnemyBoss1::dead() {
    engine::log("boss dead");
    // The beam is not a child of the boss, so it has to be taken down explicitly.
    BaseArmature::dead();
    destroy();
}
