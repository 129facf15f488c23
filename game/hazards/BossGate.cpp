/*
 * Watches the level's enemies and clears a strip of map tiles once no living one holds the gate.
 * ai() drives it all: it waits on bossAlive(), calls findTiles() once to turn the map rectangle
 * into cells, then calls showLift() with the share of the opening time gone by. Fading changes
 * only the opacity, so the tiles stay in their layer until removeTiles() at the end.
 */
#include "game/hazards/BossGate.h"

#include <algorithm>
#include <cmath>

#include "engine/tilemap/TMXLayer.h"
#include "game/actors/BaseArmature.h"
#include "game/core/KindTable.h"
#include "game/core/LevelServices.h"
#include "game/world/GameMap.h"
#include "game/world/MapUtil.h"

BossGate* BossGate::createWithType(PitfallType t) {
    auto* gate = new BossGate();
    if (gate->init() && gate->initPitfall(t)) {
        gate->autorelease();
        return gate;
    }
    delete gate;
    return nullptr;
}

bool BossGate::initPitfall(PitfallType t) {
    setMyPitfallType(t);
    attack = 0;  // a wall, not a trap: it never hurts
    return true;
}

bool BossGate::bossAlive(LevelServices& level) {
    // Null entries and enemies with no hit points left are skipped, so a level without a gate
    // holder counts as cleared and its gate starts to open on the first ai() call.
    for (const auto& e : level.getEnemies())
        if (e && e->hp > 0 && KindTable::behaviourHas(e->getMyGameObjectAIType(), Kind_HoldsGate)) return true;
    return false;
}

void BossGate::findTiles() {
    GameMap* map = gameContent ? gameContent->getGameMap() : nullptr;
    if (!map || !map->tiledMap) return;
    // As the map removes a rectangle's tiles: the tile over the bottom-left corner, rows upwards.
    const engine::Vec2 corner = MapUtil::positionToTileCoord(mapRect.origin, map->mapSize, map->tileSize);
    column_ = static_cast<int>(corner.x);
    bottomRow_ = static_cast<int>(corner.y) - 1;
    const float tile = map->tileSize.width > 0 ? map->tileSize.width : 32;
    // Rounded to whole tiles, at least one: with 32-pixel tiles a rectangle 40 wide and 96 high
    // gives 1 column and 3 rows.
    columns_ = std::max(1, static_cast<int>(std::lround(mapRect.size.width / tile)));
    rows_ = std::max(1, static_cast<int>(std::lround(mapRect.size.height / tile)));
}

// The bars fade row by row from the bottom, as if the gate were drawn up into the rock above.
void BossGate::showLift(float share) {
    GameMap* map = gameContent ? gameContent->getGameMap() : nullptr;
    if (!map || !map->mapLayer) return;
    for (int i = 0; i < rows_; ++i) {
        // The rows overlap in time and the top one ends exactly at share 1: three rows start at 0,
        // 0.25 and 0.5, and each takes 0.5 to fade.
        const float start = static_cast<float>(i) / static_cast<float>(rows_ + 1);
        const float t = std::clamp((share - start) * static_cast<float>(rows_ + 1) / 2.0f, 0.0f, 1.0f);
        const auto opacity = static_cast<uint8_t>(std::lround(255.0f * (1.0f - t)));
        for (int c = 0; c < columns_; ++c) {
            const engine::Vec2 at(static_cast<float>(column_ + c), static_cast<float>(bottomRow_ - i));
            if (map->mapLayer->getTileGIDAt(at) != 0) map->mapLayer->setTileOpacity(at, opacity);
        }
    }
}

void BossGate::ai(float dt) {
    if (open_ || !gameContent) return;
    if (!opening_) {
        if (bossAlive(*gameContent)) return;
        opening_ = true;
        findTiles();
        gameContent->playEffect(kOpenSound);
    }
    openedFor_ += dt;
    showLift(std::min(1.0f, openedFor_ / kOpenSeconds));
    if (openedFor_ < kOpenSeconds) return;
    open_ = true;
    if (GameMap* map = gameContent->getGameMap()) map->removeTiles(mapRect);
}
