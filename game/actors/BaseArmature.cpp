/*
 * Runs a skeleton-animated actor: picks its files by kind, plays animations as its action state
 * changes, and turns slot regions into boxes in map points. loadDatas has to come first, since
 * animations and boxes read the skeleton; without one, no animation plays and the slot boxes are
 * empty. Boxes are built relative to the actor, mirrored by its facing, then moved to the current
 * or the next position. The collision pass takes a body built from the next position and hands
 * back the corrected one. Hits gather in damages until dealDamages folds them into hp.
 */
#include "game/actors/BaseArmature.h"

#include <algorithm>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/action/TintBy.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/KindTable.h"
#include "game/core/LevelServices.h"
#include "game/world/GameMap.h"

using engine::Rect;
using engine::Vec2;

const std::string BaseArmature::kBodyBox = "Body_Box";
const std::string BaseArmature::kAttackBox = "Attack_Box";
const std::string BaseArmature::kBodySkill = "Body_Skill";
const std::string BaseArmature::kWeaponSlot = "weapon";
const std::string BaseArmature::kMoneySlot = "money";

namespace {

constexpr float kMixSeconds = 0.2f;
// A head this close to the top of the map collides with a flattened box, so that an actor
// pressed against the ceiling row is not pushed down through the floor.
constexpr float kHeadRoom = 64;
constexpr float kWeaponExtraHeight = 50;
const char* const kDeadEffectJson = "animations/dead_effect/dead_effect.json";
const char* const kDeadEffectAtlas = "animations/dead_effect/dead_effect.atlas";
const char* const kDeathSound = "baozha_1.mp3";

struct Mix {
    const char* from;
    const char* to;
};

// Crossfades set when an enemy's skeleton is built, as its row of the table of kinds names them.
void setEnemyMixes(engine::SkeletonAnimation* s, BaseArmatureType type) {
    // A crossfade is set for one direction only, so each pair is listed both ways. The counts
    // passed to apply below must match the lengths of these arrays.
    static const Mix attackIdle[] = {{"attack", "idle"}, {"idle", "attack"}};
    static const Mix walkAttack[] = {{"walk", "attack"}, {"attack", "walk"}};
    static const Mix fourWay[] = {{"attack", "idle"}, {"idle", "attack"}, {"walk", "idle"}, {"idle", "walk"}};
    auto apply = [s](const Mix* m, size_t n) {
        for (size_t i = 0; i < n; ++i) s->setMix(m[i].from, m[i].to, kMixSeconds);
    };
    const ArmatureKind* kind = KindTable::armature(type);
    // A type with no row in the table is treated like one that asks for no crossfades.
    switch (kind ? kind->mixes : Mixes_None) {
    case Mixes_AttackIdle: apply(attackIdle, 2); break;
    case Mixes_WalkAttack: apply(walkAttack, 2); break;
    case Mixes_FourWay: apply(fourWay, 4); break;
    case Mixes_None: break;
    }
}

// Min/max over the corners with every extent starting at 0: the box always holds the origin.
Rect boxFromCorners(const Vec2 corners[4]) {
    // Corners spanning x 20 to 60 and y 10 to 30 give a box at (0, 0) of 60 by 30, not one at (20,
    // 10) of 40 by 20.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, corners[i].x);
        minY = std::min(minY, corners[i].y);
        maxX = std::max(maxX, corners[i].x);
        maxY = std::max(maxY, corners[i].y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

BaseArmature::SkeletonFiles BaseArmature::skeletonFilesFor(BaseArmatureType type) {
    const ArmatureKind* kind = KindTable::armature(type);
    // Both names stay empty here, and loadDatas takes an empty json name as the sign that there is
    // nothing to load.
    if (!kind || !kind->skeleton) return {};
    const std::string base = kind->skeleton;
    return {base + ".json", base + ".atlas"};
}

void BaseArmature::loadDatas(BaseArmatureType type) {
    // Set before anything can fail, so an actor left without a skeleton still answers with its
    // type.
    setMyBaseArmatureType(type);
    const SkeletonFiles files = skeletonFilesFor(type);
    if (files.json.empty()) {
        engine::log("BaseArmature: no skeleton for armature type %d", static_cast<int>(type));
        return;
    }
    skeleton = engine::SkeletonAnimation::createWithJsonFile(files.json, files.atlas, 1.0f);
    if (!skeleton) return;  // the loader has named the file and the fault
    setEnemyMixes(skeleton, type);
    skeleton->setPosition(0, 0);
    skeleton->setDebugSlotsEnabled(false);
    skeleton->update(0);
    addChild(skeleton);
}

// ---- states and animations ---------------------------------------------------------------------

bool BaseArmature::changeState(ActionState next) {
    // State_Attack and State_Dead cannot be left through here; that takes a direct setActionState,
    // as when an attack animation completes. Asking for the current state also returns false,
    // which keeps callers from restarting a looping animation on every frame.
    const ActionState now = getActionState();
    if (now == State_Attack || now == State_Dead || next == now) return false;
    setActionState(next);
    return true;
}

void BaseArmature::attack() {
    if (changeState(State_Attack) && skeleton) skeleton->setAnimation(0, "attack", false);
}

void BaseArmature::move() {
    if (changeState(State_Move) && skeleton) skeleton->setAnimation(0, "walk", true);
}

void BaseArmature::idle() {
    if (changeState(State_Idle) && skeleton) skeleton->setAnimation(0, "idle", true);
}

// Walks only from these three states, so other states are not interrupted by a direction input.
// When the actor is already in State_Move, changeState refuses and the walk loop plays on.
void BaseArmature::goDirectionAni() {
    const ActionState s = getActionState();
    if (s == State_None || s == State_Idle || s == State_Move) move();
}

bool BaseArmature::isFaceLeft() { return getScaleX() < 0; }

// Facing is stored in the sign of the X scale, and this overwrites the whole value, so an X scale
// other than 1 or -1 does not survive a turn.
void BaseArmature::setFaceLeft(bool left) { setScaleX(left ? -1.0f : 1.0f); }

// Any direction other than Direction_Left counts as right.
void BaseArmature::faceTo(DirectionType dir) {
    if (dir == Direction_Left) {
        if (!isFaceLeft()) setFaceLeft(true);
    } else if (isFaceLeft()) {
        setFaceLeft(false);
    }
}

// The full length of the animation on track 0, not the time it has left; 0 when nothing is playing
// there.
float BaseArmature::getCurrentAnimationLastTime() {
    if (!skeleton) return 0;
    engine::skel::TrackEntry* e = skeleton->getCurrent(0);
    return e && e->getAnimation() ? e->getAnimation()->getDuration() : 0;
}

// ---- boxes ---------------------------------------------------------------------------------------

bool BaseArmature::isMirrored() { return isHeroType() ? isFaceLeft() : !isFaceLeft(); }

// Reflection swaps the edges, so the new left edge is the negated old right edge: x 10 with width
// 30 covers 10 to 40 and becomes x -40, covering -40 to -10.
Rect BaseArmature::mirrored(Rect r) {
    if (isMirrored()) r.origin.x = -(r.origin.x + r.size.width);
    return r;
}

Rect BaseArmature::slotPoseBox(const std::string& slot) {
    Vec2 corners[4];
    if (!skeleton || !skeleton->getSlotWorldCorners(slot, corners)) return Rect::ZERO;
    return boxFromCorners(corners);
}

Rect BaseArmature::slotSetupBox(const std::string& slot) {
    const engine::skel::RegionAttachment* a = skeleton ? skeleton->getRegionAttachment(slot) : nullptr;
    if (!a) return Rect::ZERO;
    // The attachment's x and y are the region's centre, so half the scaled size is taken off to
    // reach the corner: x 40 with a scaled width of 20 starts at 30.
    const float w = a->width * a->scaleX, h = a->height * a->scaleY;
    return Rect(a->x - w / 2, a->y - h / 2, w, h);
}

void BaseArmature::refreshCurrentBodyRect() {
    // The body box is taken from the pose once and then kept, so later animation frames do not
    // change the actor's size. A zero rect means it has not been measured yet, and measuring is
    // tried again on the next call.
    if (localBodyRect.equals(Rect::ZERO)) localBodyRect = slotPoseBox(kBodyBox);
    const Rect r = mirrored(localBodyRect);
    const Vec2& p = getPosition();
    currentBodyRect = Rect(p.x + r.origin.x, p.y + r.origin.y, r.size.width, r.size.height);
}

Rect BaseArmature::getBodyRect(const std::string& name) {
    if (name == kBodyBox) {
        // Once filled, the cached rect is returned as it is; after a move or a turn the new box
        // shows only when refreshCurrentBodyRect has run again.
        if (currentBodyRect.equals(Rect::ZERO)) refreshCurrentBodyRect();
        return currentBodyRect;
    }
    // Kinds without this flag get the unposed box at the current position, so the animation does
    // not move it.
    if (!KindTable::armatureHas(getMyBaseArmatureType(), Kind_PosedWeaponBox)) {
        const Rect r = mirrored(slotSetupBox(name));
        return Rect(getPosition() + r.origin, r.size);
    }
    // Heroes and the exploding robot: the weapon's reach from the posed slot, as tall as the body
    // plus a margin, at the position the actor is moving to.
    const Rect r = mirrored(slotPoseBox(name));
    // This inner call takes the body branch above, so it goes no deeper. A body 100 high gives a
    // box 150 high.
    const float bodyH = getBodyRect(kBodyBox).size.height;
    return Rect(nextPosition + r.origin, engine::Size(r.size.width, bodyH + kWeaponExtraHeight));
}

Rect BaseArmature::getNextPostionBodyRect(const std::string& name) {
    Rect r;
    if (name == kBodyBox) {
        // Shares the cache with refreshCurrentBodyRect, so whichever runs first fixes the body box
        // for both.
        if (localBodyRect.equals(Rect::ZERO)) localBodyRect = slotPoseBox(kBodyBox);
        r = localBodyRect;
    } else {
        r = slotPoseBox(name);
    }
    r = mirrored(r);
    const Vec2 origin = nextPosition + r.origin;
    const float mapH = mapHeight();
    // The test uses the current height, while the box is placed at the next position. On a map 640
    // high, an actor at y 480 with a box 100 high reaches 644 with the head room, so its box
    // shrinks to a height of 10. Without a map the height is 0 and the box stays whole.
    if (mapH > 0 && getPositionY() + r.size.height + kHeadRoom >= mapH)
        return Rect(origin, engine::Size(r.size.width, r.size.height / 10));
    return Rect(origin, r.size);
}

float BaseArmature::getLeftX() { return getBodyRect(kBodyBox).getMinX(); }
float BaseArmature::getRightX() { return getBodyRect(kBodyBox).getMaxX(); }
float BaseArmature::getTopY() { return getBodyRect(kBodyBox).getMaxY(); }
float BaseArmature::getBottomY() { return getBodyRect(kBodyBox).getMinY(); }
Vec2 BaseArmature::getBottomCenter() {
    const Rect r = getBodyRect(kBodyBox);
    return Vec2(r.getMidX(), r.getMinY());
}
Vec2 BaseArmature::getTopCenter() {
    const Rect r = getBodyRect(kBodyBox);
    return Vec2(r.getMidX(), r.getMaxY());
}
Vec2 BaseArmature::getLeftBottom() { return getBodyRect(kBodyBox).origin; }
Vec2 BaseArmature::getLeftTop() {
    const Rect r = getBodyRect(kBodyBox);
    return Vec2(r.getMinX(), r.getMaxY());
}
Vec2 BaseArmature::getRightBottom() {
    const Rect r = getBodyRect(kBodyBox);
    return Vec2(r.getMaxX(), r.getMinY());
}
Vec2 BaseArmature::getRightTop() {
    const Rect r = getBodyRect(kBodyBox);
    return Vec2(r.getMaxX(), r.getMaxY());
}
// The x is the actor's own position, not the middle of the box, so it can differ from the x of
// getTopCenter when the body box is not centred on the actor.
Vec2 BaseArmature::getCenterPoint() {
    return Vec2(getPositionX(), getPositionY() + getBodyRect(kBodyBox).size.height / 2);
}

float BaseArmature::mapHeight() const {
    GameMap* map = gameContent ? gameContent->getGameMap() : nullptr;
    return map ? map->getMapHeigh() : 0;
}

float BaseArmature::mapWidth() const {
    GameMap* map = gameContent ? gameContent->getGameMap() : nullptr;
    return map ? map->getMapWidth() : 0;
}

// ---- what the level asks of a kind ---------------------------------------------------------------

bool BaseArmature::usesTileCollision() { return KindTable::behaviourHas(getMyGameObjectAIType(), Kind_TileCollision); }

bool BaseArmature::canBeHitBySwing() { return !KindTable::behaviourHas(getMyGameObjectAIType(), Kind_SwingProof); }

// The flag alone does not decide: the armour is off while the actor is in State_Attack, so the
// answer can change from frame to frame.
bool BaseArmature::isArmouredNow() {
    return KindTable::armatureHas(getMyBaseArmatureType(), Kind_ArmouredUnlessAttacking) &&
           getActionState() != State_Attack;
}

bool BaseArmature::isBossKind() { return KindTable::behaviourHas(getMyGameObjectAIType(), Kind_Boss); }

// ---- a body of the map's collision passes ---------------------------------------------------------

TileBody BaseArmature::getTileBody() {
    TileBody b;
    b.position = getPosition();
    b.lastPosition = lastPosition;
    b.nextPosition = nextPosition;
    b.velocity = velocity;
    Rect box = getNextPostionBodyRect(kBodyBox);
    // The box was placed at nextPosition, so subtracting it gives back the offset from the actor,
    // already mirrored. Near the top of the map the size that follows is the flattened one.
    b.boxOffset = box.origin - nextPosition;
    b.boxSize = box.size;
    b.isOnGround = isOnGround;
    b.isOnPlatform = isOnPlatform;
    b.isSteering = isMoveLeft || isMoveRight;
    return b;
}

// The order matters: landOnGround runs with the new velocity already stored, and isOnGround is
// written after it so that the body's value has the last word. lastPosition and isOnPlatform are
// not copied back.
void BaseArmature::setTileBody(const TileBody& b) {
    nextPosition = b.nextPosition;
    velocity = b.velocity;
    if (b.landed) landOnGround();
    isOnGround = b.isOnGround;
    setPosition(b.position);
}

Rect BaseArmature::getCollisionBox() { return getNextPostionBodyRect(kBodyBox); }

void BaseArmature::playEffect(const std::string& file) {
    if (gameContent) gameContent->playEffect(file);
}

// ---- movement and damage -----------------------------------------------------------------------

void BaseArmature::checkPos(float dt) { nextPosition = getPosition() + velocity * dt; }

void BaseArmature::dealHurt(int damage) {
    // Hits of 10 and 15 in one frame leave -25 here; hp stays as it was until dealDamages runs.
    damages -= damage;
    if (gameContent) {
        const float h = getBodyRect(kBodyBox).size.height;
        // The centre is half a body above the position and another half is added, so the label
        // appears at the top of the body: 80 above the position for a body 80 high.
        gameContent->showHpLabel(getCenterPoint() + Vec2(0, h / 2), damage, getMyBaseArmatureType());
    }
    hurtAni();
    if (gameContent) gameContent->showHitFeedback(this, damage);
}

void BaseArmature::dealDamages() {
    if (damages == 0) return;
    hp += damages;
    // A positive sum heals but stops at maxHp: 90 plus 20 with a maximum of 100 gives 100. There
    // is no lower limit, so hp can drop below zero.
    if (hp >= maxHp) hp = maxHp;
    if (isHeroType() && gameContent) gameContent->updateHp();
    damages = 0;
}

void BaseArmature::hurtAni() {
    // The tint is relative, so overlapping flashes would add up; a hit during a flash still counts
    // in damages but starts no new one. One flash lasts 0.8 seconds: 0.2 down and 0.2 back, twice.
    if (isHurting || !skeleton) return;
    isHurting = true;
    auto* red = engine::TintBy::create(0.2f, 0, -255, -255);
    auto* flash = engine::Repeat::create(engine::Sequence::create(red, red->reverse()), 2);
    engine::SkeletonAnimation* s = skeleton;
    skeleton->runAction(engine::Sequence::create(flash, engine::CallFunc::create([this, s] {
                                                     isHurting = false;
                                                     s->setColor(engine::Color3B::WHITE);
                                                 })));
}

void BaseArmature::dead() {
    const BaseArmatureType type = getMyBaseArmatureType();
    // Already dead, or an exploding enemy that has marked itself: no burst and no coins.
    if (getActionState() == State_Dead || hp == -100) {
        // A flag in either table is enough for removal; an actor with neither stays in the tree
        // untouched.
        if (KindTable::armatureHas(type, Kind_SelfDestructs) ||
            KindTable::behaviourHas(getMyGameObjectAIType(), Kind_SelfDestructs))
            removeFromParentAndCleanup(true);
        return;
    }
    engine::Node* mapNode = nullptr;
    if (GameMap* map = gameContent ? gameContent->getGameMap() : nullptr)
        mapNode = map->tiledMap ? static_cast<engine::Node*>(map->tiledMap) : static_cast<engine::Node*>(map);
    // The burst hangs on the map or the parent rather than on the actor, so it goes on playing
    // after the actor is removed.
    if (!mapNode) mapNode = getParent();
    if (auto* burst = engine::SkeletonAnimation::createWithJsonFile(kDeadEffectJson, kDeadEffectAtlas, 1.0f)) {
        burst->setPosition(getPosition());
        burst->update(0);
        const float bodyW = getBodyRect(kBodyBox).size.width;
        const float burstW = burst->getBoundingBox().size.width;
        // The burst is only ever enlarged: a body 200 wide over a burst 100 wide gives scale 2,
        // while a narrower body leaves it at 1. The check on burstW also prevents a division by
        // zero.
        if (burstW > 0 && bodyW > burstW) burst->setScale(bodyW / burstW);
        burst->setAnimation(0, "dead_effect", false);
        if (mapNode) mapNode->addChild(burst, 10000);
        // Copied into locals because the callback runs after a delay, when an enemy has already
        // left the tree; it must not reach back through this.
        LevelServices* level = gameContent;
        const bool hero = isHeroType();
        burst->runAction(engine::Sequence::create(engine::DelayTime::create(getCurrentAnimationLastTime()),
                                                  engine::CallFunc::create([burst, level, hero] {
                                                      burst->removeFromParentAndCleanup(true);
                                                      if (hero && level) level->setResultPending();
                                                  })));
    } else if (isHeroType() && gameContent) {
        gameContent->setResultPending();  // no burst to wait for: end the level all the same
    }
    if (gameContent) {
        gameContent->showBlastFeedback(getPosition());
        if (isBossKind()) gameContent->showBossDeathFeedback();
    }
    // Hero types are negative, so a hero drops no coins and stays in the tree, merely hidden.
    if (type >= 0) {
        if (gameContent) gameContent->dropCoins(KindTable::dropRowOfArmature(type), getPosition());
        removeFromParentAndCleanup(true);
    }
    playEffect(kDeathSound);
    setVisible(false);
}
