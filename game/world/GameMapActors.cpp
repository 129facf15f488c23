// The collision and camera entries that take bodies: each asks the body for what the pass needs
// (a TileBody), runs the pass on it and hands the result back.
#include "engine/base/Log.h"
#include "game/core/LevelServices.h"
#include "game/core/VisibleRect.h"
#include "game/world/GameMap.h"
#include "game/world/TileCollider.h"

using engine::Rect;
using engine::Vec2;

Rect MapUtil::getCollisionBoundingBox(TileCollider* body) { return body ? body->getCollisionBox() : Rect::ZERO; }

void MapUtil::setStatusWhenOnGround(TileCollider* body) {
    if (body) body->landOnGround();
}

// A null level clears the hero pointers. The peak starts where the hero stands now, so no height
// from an earlier hero carries into the first jump; without a hero body it keeps its old value.
void GameMap::setDelegate(LevelServices* level) {
    delegate = level;
    Hero* h = level ? level->getMyHero() : nullptr;
    setMyHero(h);
    hero = h;
    heroBody = level ? level->getHeroBody() : nullptr;
    if (heroBody) jumpPeak = heroBody->getTileBody().position;
}

void GameMap::checkCollisionsForPlayer(TileCollider* body, int) {
    if (!body) return;
    TileBody b = body->getTileBody();
    resolvePlayer(b);
    // The result goes back before the shake test, because that test asks the body for its state
    // afresh and would otherwise see the one from before the pass.
    body->setTileBody(b);
    checkIsNeedShakeScreen(body);
}

void GameMap::checkCollisionsForEnemy(TileCollider* body) {
    if (!body) return;
    TileBody b = body->getTileBody();
    // Set on the copy whatever the body reported, so the pass runs on it as a non-hero.
    b.isHero = false;
    resolveEnemy(b);
    body->setTileBody(b);
}

void GameMap::checkCollisionsInHomeMap(TileCollider* body) {
    if (!body) return;
    TileBody b = body->getTileBody();
    resolveInHomeMap(b);
    body->setTileBody(b);
}

void GameMap::checkIsNeedShakeScreen(TileCollider* body) {
    if (!body) return;
    const TileBody b = body->getTileBody();
    // Other bodies stop here and never reach the jump test.
    if (!b.isHero) return;
    checkIsNeedShakeScreen(b.isOnGround, b.isJumpHeld, b.position.y);
}

void GameMap::setViewpointCenter(const Vec2& position, float dt) {
    // Without a hero body the height is 0 and the view still moves.
    float h = heroBody ? MapUtil::getCollisionBoundingBox(heroBody).size.height : 0;
    MapUtil::setViewPoint(h, VisibleRect::getVisibleRect().size, position, mapSize, tileSize, this, dt);
}
