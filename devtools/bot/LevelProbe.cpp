#include "devtools/bot/LevelProbe.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/tilemap/TMXLayer.h"
#include "game/actors/Hero.h"
#include "game/core/KindTable.h"
#include "game/core/Pitfall.h"
#include "game/level/GameLayer.h"
#include "game/world/GameMap.h"

namespace bot {

namespace {
// The chests' names as the layout listed them: an opened chest leaves the level's lists, so the
// state's chest bits are found by name, not by position in a list.
std::vector<std::string> gChestNames;

// A stalker of ten hit points is ten swings of no visible progress, and a boss many more; the
// hit points taken off count as a fight going the hero's way. Each level process (and each
// copy of it) keeps its own count.
std::unordered_map<const void*, int> gLastHp;
float gDealt = 0;
// The hero's hit points after the frame before, and the blows he took so far: how hard a winning
// line was on him, for the difficulty figures.
int gHeroHp = -1;
int gHits = 0;

Goal goalOf(const Pitfall* trap) {
    Goal g;
    const engine::Vec2 c = trap->getCenterPos();
    g.x = c.x;
    g.y = c.y;
    g.name = trap->name;
    return g;
}
}  // namespace

LevelState readState(GameLayer* layer) {
    LevelState s;
    if (!layer) return s;
    s.frame = static_cast<int32_t>(layer->framesInLevel);
    s.chests = layer->goldChestCount;
    s.coins = layer->levelCoins;
    s.killed = layer->killedEnemies;
    s.over = layer->isOver ? 1 : 0;
    s.won = layer->isWin ? 1 : 0;
    if (Hero* h = layer->myHero) {
        const engine::Vec2 p = h->getPosition();
        s.x = p.x;
        s.y = p.y;
        s.vx = h->velocity.x;
        s.vy = h->velocity.y;
        s.hp = h->hp;
        s.maxHp = h->maxHp > 0 ? h->maxHp : 1;
        s.onGround = h->isOnGround ? 1 : 0;
        s.dead = h->hp <= 0 ? 1 : 0;
        s.locked = h->isShakingLock ? 1 : 0;
    } else {
        s.dead = 1;
    }
    s.dealt = gDealt;
    s.hits = gHits;
    // The bosses a gate waits for (the winged monster too, which the achievement does not count).
    float nearest = -1;
    for (const auto& e : layer->enemies)
        if (e && e->hp > 0 && KindTable::behaviourHas(e->getMyGameObjectAIType(), Kind_HoldsGate)) {
            ++s.bosses;
            s.bossHp += e->hp;
            const engine::Vec2 p = e->getPosition();
            const float d = std::fabs(p.x - s.x) + std::fabs(p.y - s.y);
            if (nearest < 0 || d < nearest) {
                nearest = d;
                s.bossX = p.x;
                s.bossY = p.y;
            }
        }
    if (s.won) s.stars = layer->getStarCount();
    for (size_t bit = 0; bit < gChestNames.size() && bit < 32; ++bit)
        for (const std::string& opened : layer->goldChestNames)
            if (!opened.empty() && opened == gChestNames[bit]) s.chestMask |= 1u << bit;
    return s;
}

void noteBlows(GameLayer* layer) {
    if (!layer) return;
    std::unordered_map<const void*, int> now;
    now.reserve(layer->enemies.size());
    for (const auto& e : layer->enemies) {
        if (!e) continue;
        const int hp = std::max(e->hp, 0);
        const auto before = gLastHp.find(e.get());
        if (before != gLastHp.end() && hp < before->second) gDealt += static_cast<float>(before->second - hp);
        now.emplace(e.get(), hp);
    }
    gLastHp.swap(now);
    if (Hero* h = layer->myHero) {
        if (gHeroHp >= 0 && h->hp < gHeroHp) ++gHits;
        gHeroHp = h->hp;
    }
}

LevelLayout readLayout(GameLayer* layer) {
    LevelLayout out;
    if (!layer || !layer->gameMap) return out;
    GameMap* map = layer->gameMap;
    out.columns = static_cast<int>(map->mapSize.width);
    out.rows = static_cast<int>(map->mapSize.height);
    out.tileWidth = map->tileSize.width > 0 ? map->tileSize.width : 32;
    out.tileHeight = map->tileSize.height > 0 ? map->tileSize.height : 32;
    out.solid.assign(static_cast<size_t>(out.columns) * out.rows, 0);
    if (map->mapLayer) {
        // Tile rows count from the top in the file; the layout counts from the bottom like points.
        for (int r = 0; r < out.rows; ++r)
            for (int c = 0; c < out.columns; ++c) {
                const uint32_t gid =
                    map->mapLayer->getTileGIDAt(engine::Vec2(static_cast<float>(c), static_cast<float>(r)));
                out.solid[static_cast<size_t>(out.rows - 1 - r) * out.columns + c] = gid != 0 ? 1 : 0;
            }
    }
    gChestNames.clear();
    gLastHp.clear();
    gDealt = 0;
    gHeroHp = -1;
    gHits = 0;
    for (const auto& trap : layer->pitfalls)
        if (trap->getMyPitfallType() == GoldChest) {
            out.chests.push_back(goalOf(trap.get()));
            gChestNames.push_back(trap->name);
        }
    if (layer->passPitfall) {
        out.exit = goalOf(layer->passPitfall);
        out.hasExit = true;
    }
    if (layer->recordPoint) {
        out.record = goalOf(layer->recordPoint);
        out.hasRecord = true;
    }
    if (layer->myHero) {
        out.born.x = layer->myHero->getPositionX();
        out.born.y = layer->myHero->getPositionY();
    }
    return out;
}

}  // namespace bot
