// The collision and camera entries that take actors: each copies what the pass needs out of the
// actor into a TileBody, runs the pass on it and writes the result back.
#include "engine/base/Log.h"
#include "game/actors/BaseArmature.h"
#include "game/actors/Hero.h"
#include "game/app/VisibleRect.h"
#include "game/level/GameLayer.h"
#include "game/world/GameMap.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Copies the actor's state for one tile pass. The box is kept as an offset from nextPosition, so
// it follows when the pass changes that position: nextPosition (100, 50) with a box origin of (80,
// 50) gives the offset (-20, 0).
TileBody bodyOf(BaseArmature* a) {
    TileBody b;
    b.position = a->getPosition();
    b.lastPosition = a->lastPosition;
    b.nextPosition = a->nextPosition;
    b.velocity = a->velocity;
    Rect box = a->getNextPostionBodyRect(BaseArmature::kBodyBox);
    b.boxOffset = box.origin - a->nextPosition;
    b.boxSize = box.size;
    b.isOnGround = a->isOnGround;
    b.isOnPlatform = a->isOnPlatform;
    b.isSteering = a->isMoveLeft || a->isMoveRight;
    if (auto* hero = dynamic_cast<Hero*>(a)) {
        b.isHero = true;
        b.isJumpHeld = hero->isJumpHeld;
    }
    return b;
}

void writeBack(BaseArmature* a, const TileBody& b) {
    a->nextPosition = b.nextPosition;
    a->velocity = b.velocity;
    // updateStates runs once the resolved nextPosition and velocity are in the actor, but before
    // isOnGround and the position are, so at its start the hero still holds the values from before
    // the pass.
    if (b.landed) {
        if (auto* hero = dynamic_cast<Hero*>(a)) hero->updateStates();
    }
    a->isOnGround = b.isOnGround;
    a->setPosition(b.position);
}

}  // namespace

Rect MapUtil::getCollisionBoundingBox(BaseArmature* body) {
    return body ? body->getNextPostionBodyRect(BaseArmature::kBodyBox) : Rect::ZERO;
}

void MapUtil::setStatusWhenOnGround(BaseArmature* body) {
    if (auto* hero = dynamic_cast<Hero*>(body)) hero->updateStates();
}

// The hero is fetched from the level here, so the level must already have one. A null level clears
// both hero pointers but leaves jumpPeak as it was.
void GameMap::setDelegate(GameLayer* level) {
    delegate = level;
    Hero* h = level ? level->getMyHero() : nullptr;
    setMyHero(h);
    hero = h;
    if (h) jumpPeak = h->getPosition();
}

void GameMap::checkCollisionsForPlayer(BaseArmature* body, int) {
    if (!body) return;
    TileBody b = bodyOf(body);
    resolvePlayer(b);
    writeBack(body, b);
    // The landing test reads the ground flag and height from the actor, so it has to follow
    // writeBack.
    checkIsNeedShakeScreen(body);
}

void GameMap::checkCollisionsForEnemy(BaseArmature* body) {
    if (!body) return;
    TileBody b = bodyOf(body);
    // Even a Hero passed in here is resolved as an enemy.
    b.isHero = false;
    resolveEnemy(b);
    writeBack(body, b);
}

void GameMap::checkCollisionsInHomeMap(BaseArmature* body) {
    if (!body) return;
    TileBody b = bodyOf(body);
    resolveInHomeMap(b);
    writeBack(body, b);
}

void GameMap::checkIsNeedShakeScreen(BaseArmature* body) {
    auto* h = dynamic_cast<Hero*>(body);
    if (!h) return;
    checkIsNeedShakeScreen(h->isOnGround, h->isJumpHeld, h->getPositionY());
}

void GameMap::setViewpointCenter(const Vec2& position, float dt) {
    // Without a hero the camera works with a body height of 0.
    float h = hero ? MapUtil::getCollisionBoundingBox(hero).size.height : 0;
    MapUtil::setViewPoint(h, VisibleRect::getVisibleRect().size, position, mapSize, tileSize, this, dt);
}
