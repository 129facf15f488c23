// Rebuilding a running level from its map file, for the designer's --watch: the old map and every
// object spawned from it go, a new map is read and spawned as at the start, and the hero (with its
// hit points, weapon and counters) is carried over to it.
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/actors/Hero.h"
#include "game/actors/Propers.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/core/Pitfall.h"
#include "game/core/PlatformBase.h"
#include "game/core/SceneFlow.h"
#include "game/hazards/TwoKeyPitfall.h"
#include "game/level/GameLayer.h"
#include "game/world/GameMap.h"
#include "game/world/MapUtil.h"

using engine::Vec2;

namespace {
// Whether the hero's body at `feet` would overlap a solid tile of the map.
bool inSolid(GameMap* map, Hero* hero, const Vec2& feet) {
    if (!map->mapLayer) return false;
    const engine::Rect body = hero->getBodyRect("Body_Box");
    const float w = body.size.width, h = body.size.height;
    for (float dy = 4; dy < h; dy += map->tileSize.height * 0.5f)
        for (float dx : {-w * 0.4f, 0.0f, w * 0.4f}) {
            const Vec2 p(feet.x + dx, feet.y + dy);
            if (p.x < 0 || p.y < 0 || p.x >= map->mapWidth || p.y >= map->mapHeigh) return true;
            if (map->mapLayer->getTileGIDAt(MapUtil::positionToTileCoord(p, map->mapSize, map->tileSize)) != 0)
                return true;
        }
    return false;
}
}  // namespace

bool GameLayer::reloadMap() {
    if (!myHero || !gameMap) return false;
    GameMap* map = GameMap::create();
    if (!map || !map->addMap(currentMapName)) return false;
    engine::RefPtr<Hero> hero(myHero);
    engine::RefPtr<GameMap> old(gameMap);
    const Vec2 spot = hero->getPosition();

    // The old level's objects go with their map; the lists let go of them first.
    enemies.clear();
    deadEnemies.clear();
    projectiles.clear();
    finishedProjectiles.clear();
    pitfalls.clear();
    finishedPitfalls.clear();
    platforms.clear();
    propers.clear();
    finishedPropers.clear();
    twoKeyPitfalls.clear();
    hiddenAreas.clear();
    waters.clear();
    recordPoint = passPitfall = nullptr;
    goldChestCount = 0;
    goldChestNames = {};
    hero->revealedAreas.clear();
    hero->clipSprite = nullptr;
    hero->removeFromParentAndCleanup(false);

    gameMap = map;
    gameMap->initGame();  // takes the map helpers over from the old map
    addChild(gameMap, 1);
    old->removeFromParent();
    gameMap->addChild(hero.get(), 50);
    gameMap->setDelegate(this);
    gameMap->loadDatas();  // the start marker puts the hero at the start

    // Back where he stood, unless that is rock now: then the nearest start (or record) marker.
    if (!inSolid(gameMap, hero.get(), spot)) {
        hero->setPosition(spot);
    } else if (recordPoint) {
        const Vec2 born = hero->getPosition(), rec = recordPoint->getPosition();
        if (std::hypot(rec.x - spot.x, rec.y - spot.y) < std::hypot(born.x - spot.x, born.y - spot.y)) {
            const engine::Rect body = hero->getBodyRect("Body_Box");
            hero->setPosition(rec.x + body.size.width * 0.5f, rec.y + body.size.height * 0.5f);
        }
    }
    hero->lastPosition = hero->getPosition();
    hero->refreshCurrentBodyRect();
    updateBaoXiang();
    moveSceneAndBGs(0);
    return true;
}
