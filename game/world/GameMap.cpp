/*
 * Loads a tiled map, turns its object groups into spawn calls and keeps moving bodies out of its
 * solid tiles. addMap has to succeed before loadDatas, which does nothing without a map; initGame
 * takes over the shared helpers and clears the collision lists. loadDatas goes through the groups
 * row by row, fills a SpawnCall from each and hands it to spawn, which tells the onSpawn listener
 * and then the level. During play the resolve functions correct a body's next position and make it
 * the current one. They share the tile lists, the side counts and the jump's peak, which the
 * landing check reads.
 */
#include "game/world/GameMap.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/core/LevelServices.h"
#include "game/core/StringToEnumUtil.h"
#include "game/data/DbManager.h"
#include "game/world/MapObjectGroupUtil.h"
#include "game/world/Shark.h"

using engine::Rect;
using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

GameMap* GameMap::create() { return engine::createAutoreleased<GameMap>(); }

GameMap::~GameMap() {
    // The helpers are process-wide; a newer map (the next play of a level is built before this one
    // goes) has taken them over, and must keep them.
    if (MapUtil::getInstance()->getDelegate() == this) {
        MapUtil::destroyInstance();
        MapObjectGroupUtil::destroyInstance();
    }
}

bool GameMap::init() { return engine::Layer::init(); }

bool GameMap::addMap(const std::string& file) {
    mapFile = file;
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(file);
    if (!map) {
        engine::logError("map", "cannot load level map \"%s\"", file.c_str());
        return false;
    }
    // Set only once the file has loaded, so a null here tells loadDatas that there is nothing to
    // read.
    tiledMap = map;
    mapSize = map->getMapSize();
    tileSize = map->getTileSize();
    // Tiles times tile size, in points: 200 tiles of 64 make a map 12800 wide.
    mapWidth = mapSize.width * tileSize.width;
    mapHeigh = mapSize.height * tileSize.height;
    hiddenLayer = map->getHiddenLayer();
    midViewLayer = map->getLayer("midView");
    forwardLayer = map->getLayer("forward");
    mapLayer = map->getLayer("map");
    // The level still loads without this layer, but it is the one the collision passes read, hence
    // the log line; the other layers may be absent without a word.
    if (!mapLayer) engine::logError("map", "\"%s\": no \"map\" layer, nothing is solid", file.c_str());

    mapHolder = engine::Layer::create();
    mapHolder->setTag(kMapHolderTag);
    addChild(mapHolder, 0);
    map->setTag(kTiledMapTag);
    mapHolder->addChild(map, 0);
    return true;
}

void GameMap::initGame() {
    DbManager::getInstance()->initGameDB();
    leftCount = rightCount = bottomCount = topCount = 0;
    playerTiles.clear();
    enemyTiles.clear();
    bulletTiles.clear();
    mapUtil = MapUtil::getInstance();
    // Takes the shared helper over from an earlier map. The destructor compares this same delegate
    // to decide whether the helpers are still its own to destroy.
    mapUtil->setDelegate(this);
    groupUtil = MapObjectGroupUtil::getInstance();
}

// ---- object groups ------------------------------------------------------------------------------

void GameMap::loadDatas() {
    if (!tiledMap) return;
    // initGame may not have run yet, and the group readers use this pointer unchecked.
    if (!groupUtil) groupUtil = MapObjectGroupUtil::getInstance();
    if (mapFile == kHomeMapFile) {
        initTable("objectsGroupInHomeMap");
        return;
    }
    // Also the order of spawning: enemies, platforms, coins and then the objects, so the level
    // gets its born position after its enemies.
    for (const char* group : {"enemyGroup", "platformGroup", "coinGroup", "objectsGroup"}) initTable(group);
}

void GameMap::initTable(const std::string& groupName) {
    if (groupName == "enemyGroup") initEnemyGroup(tiledMap, groupName);
    else if (groupName == "platformGroup") initPlatformGroup(tiledMap, groupName);
    else if (groupName == "coinGroup") initCoinGroup(tiledMap, groupName);
    else if (groupName == "objectsGroup") initObjectsGroup(tiledMap, groupName);
    else if (groupName == "objectsGroupInHomeMap") initObjectsInHomeMap(tiledMap, groupName);
}

namespace {

const engine::ValueVector* objectsOf(engine::TMXTiledMap* map, const std::string& name) {
    if (!map) return nullptr;
    engine::TMXObjectGroup* group = map->getObjectGroup(name);
    if (!group) {
        engine::logError("map", "no object group \"%s\"", name.c_str());
        return nullptr;
    }
    // Points into a list that the map's group owns, so it is good only as long as the map is.
    return &group->getObjects();
}

// Whether a property's text is one finite number (blanks around it allowed).
bool isNumberText(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // strtod skips leading blanks itself and leaves `end` at the start when it finds no number, as
    // with an empty text.
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // The number has to be the whole text: "12 " passes, "12px" stops at the p. isfinite turns
    // down "inf", "nan" and values too large for a double, such as "1e999".
    return *end == '\0' && std::isfinite(v);
}

bool isVectorText(const std::string& text) {
    const size_t space = text.find(' ');
    if (space == std::string::npos) return isNumberText(text);
    // Split at the first space, both halves being numbers: "3 4" passes and "3 x" does not. A text
    // that starts with a space fails, as its first half is empty. A single number without a space
    // is accepted above.
    return isNumberText(text.substr(0, space)) && isNumberText(text.substr(space + 1));
}

void logBadProperty(const GameMap::SpawnCall& c, const char* key, const std::string& text, const char* outcome) {
    engine::log("map: %s at (%g, %g): \"%s\" is \"%s\", not a number; %s", c.id.c_str(), c.position.x, c.position.y,
                key, text.c_str(), outcome);
}

// A number property of an object whose position and ID are read: missing reads as 0 (the map's
// rule); text that is no number reads as 0 too, and says so in one line.
float numberOf(const MapObjectGroupUtil* util, const ValueMap& o, const char* key, const GameMap::SpawnCall& c) {
    // A missing key is normal and gives 0 without a log line; only text that is present and
    // malformed is reported.
    if (o.find(key) == o.end()) return 0;
    const Value v = util->getValue(o, key);
    const std::string text = v.asString();
    if (isNumberText(text)) return v.asFloat();
    logBadProperty(c, key, text, "0 used");
    return 0;
}

// The same for a vector property; null when it is missing or is no vector (then with one line,
// whose outcome the caller names).
bool hasVector(const MapObjectGroupUtil* util, const ValueMap& o, const char* key, const GameMap::SpawnCall& c,
               const char* outcome) {
    // Missing gives false silently, so a caller that wants a line for it tests the key itself, as
    // the platform and laser code do.
    if (o.find(key) == o.end()) return false;
    const std::string text = util->getValue(o, key).asString();
    if (isVectorText(text)) return true;
    logBadProperty(c, key, text, outcome);
    return false;
}

}  // namespace

void GameMap::initEnemyGroup(engine::TMXTiledMap* map, const std::string& name) {
    const engine::ValueVector* objects = objectsOf(map, name);
    if (!objects) return;
    DbManager* db = DbManager::getInstance();
    for (const Value& v : *objects) {
        // `o` may refer to this map, so it has to live as long as `o` is read; declared inside the
        // loop, it starts empty for each object.
        ValueMap filled;
        const ValueMap& o = MapObjectGroupUtil::withClassDefaults(v.asValueMap(), "enemyGroup", filled);
        SpawnCall c;
        c.call = "addEnemy";
        c.id = groupUtil->getValue(o, "ID").asString();
        c.ai = groupUtil->getValue(o, "AI").asString();
        // atoi and strtof give 0 for text that holds no number, so a blank cell in the table means
        // 0 here and in the two lines below.
        c.hp = std::atoi(db->readFromEnemyCsv(c.id, "HP").c_str());
        c.attackRange = std::strtof(db->readFromEnemyCsv(c.id, "AttackRange").c_str(), nullptr);
        c.interval = std::strtof(db->readFromEnemyCsv(c.id, "Interval").c_str(), nullptr);
        c.speed = groupUtil->getVectorsByStr(db->readFromEnemyCsv(c.id, "Speed"));
        c.position = groupUtil->getObjectPos(o);
        // The map gives EP in tile coordinates; the level expects points, so it is converted here.
        c.endPoint = MapUtil::tileCoordToPosition(groupUtil->getVectorsByKey(o, "EP"), mapSize, tileSize);
        // Only "L" faces left, as 0; anything else, a missing value included, is 1.
        // initObjectsGroup uses the same two numbers.
        c.direction = groupUtil->getValue(o, "RT").asString() == "L" ? 0 : 1;
        spawn(c);
    }
}

void GameMap::initPlatformGroup(engine::TMXTiledMap* map, const std::string& name) {
    const engine::ValueVector* objects = objectsOf(map, name);
    if (!objects) return;
    for (const Value& v : *objects) {
        ValueMap filled;
        const ValueMap& o = MapObjectGroupUtil::withClassDefaults(v.asValueMap(), "platformGroup", filled);
        SpawnCall c;
        c.id = groupUtil->getValue(o, "ID").asString();
        c.ai = groupUtil->getValue(o, "AI").asString();
        // These two AIs take a further point, CP, and go to the level through a call of their own.
        bool controlled = c.ai == "Platform_Ai_Control_Left_And_Right" || c.ai == "Platform_Ai_Control_Up_And_Down";
        c.call = controlled ? "addControlPlatform" : "addPlatform";
        c.position = groupUtil->getObjectPos(o);
        c.endPoint = MapUtil::tileCoordToPosition(groupUtil->getVectorsByKey(o, "EP"), mapSize, tileSize);
        // Only the two Normal AIs can do without an end point. Any other name, the controlled ones
        // included, counts as moving and has its EP checked.
        const bool moving = c.ai != "Platform_Ai_Normal" && c.ai != "Platform_Ai_Normal_And_Break";
        if (moving && !hasVector(groupUtil, o, "EP", c, "it stands still")) {
            // Without its end a shuttle would head for the map's corner: it stays where it is.
            if (o.find("EP") == o.end())
                engine::log("map: %s at (%g, %g) has no \"EP\"; it stands still", c.id.c_str(), c.position.x,
                            c.position.y);
            // With start and end the same the platform has no distance to cover, whatever speed it
            // is given below.
            c.endPoint = c.position;
        }
        // Vec2() is a speed of zero. A missing V gets it silently, while a malformed one is logged
        // by hasVector first.
        c.speed = hasVector(groupUtil, o, "V", c, "it stands still") ? groupUtil->getVectorsByKey(o, "V") : Vec2();
        if (controlled)
            c.otherPoint = MapUtil::tileCoordToPosition(groupUtil->getVectorsByKey(o, "CP"), mapSize, tileSize);
        c.rect = groupUtil->getObjectRect(o);
        spawn(c);
    }
}

void GameMap::initCoinGroup(engine::TMXTiledMap* map, const std::string& name) {
    const engine::ValueVector* objects = objectsOf(map, name);
    if (!objects) return;
    for (const Value& v : *objects) {
        ValueMap filled;
        const ValueMap& o = MapObjectGroupUtil::withClassDefaults(v.asValueMap(), "coinGroup", filled);
        SpawnCall c;
        c.call = "addPropers";
        c.id = groupUtil->getValue(o, "ID").asString();
        c.position = groupUtil->getObjectPos(o);
        spawn(c);
    }
}

void GameMap::initObjectsGroup(engine::TMXTiledMap* map, const std::string& name) {
    const engine::ValueVector* objects = objectsOf(map, name);
    if (!objects) return;
    int direction = 1;  // an object without "RT" keeps the previous object's direction
    for (const Value& v : *objects) {
        ValueMap filled;
        const ValueMap& o = MapObjectGroupUtil::withClassDefaults(v.asValueMap(), "objectsGroup", filled);
        SpawnCall c;
        c.id = groupUtil->getValue(o, "ID").asString();
        c.ai = groupUtil->getValue(o, "AI").asString();
        c.name = groupUtil->getValue(o, "NAME").asString();
        // Objects with RT "U", none and "L", in this order, get 2, 2 and 0. An unknown letter also
        // keeps the previous direction, so moving a row in the map can turn the objects after it.
        std::string rt = groupUtil->getValue(o, "RT").asString();
        if (rt == "L") direction = 0;
        else if (rt == "R") direction = 1;
        else if (rt == "U") direction = 2;
        else if (rt == "D") direction = 3;
        c.direction = direction;
        c.position = groupUtil->getObjectPos(o);
        c.rect = groupUtil->getObjectRect(o);
        c.endPoint = MapUtil::tileCoordToPosition(groupUtil->getVectorsByKey(o, "EP"), mapSize, tileSize);
        c.otherPoint = MapUtil::tileCoordToPosition(groupUtil->getVectorsByKey(o, "AP"), mapSize, tileSize);
        // In spawn only the fire and laser calls pass these times on, so only for these IDs is a
        // malformed value worth a log line.
        const bool timed = c.id == "Fire" || c.id == "H_Thorns" || c.id == "New_Fire" || c.id == "Laser";
        c.attackTime = timed ? numberOf(groupUtil, o, "AT_TIME", c) : groupUtil->getValue(o, "AT_TIME").asFloat();
        c.idleTime = timed ? numberOf(groupUtil, o, "IDLE_TIME", c) : groupUtil->getValue(o, "IDLE_TIME").asFloat();

        if (c.id == "Fire" || c.id == "H_Thorns") {
            c.call = "addFirePitfall";
        } else if (c.id == "New_Fire") {
            c.call = "addFireControlPitfall";
            c.attackPoint = numberOf(groupUtil, o, "AT_POINT", c);
            c.loopTime = numberOf(groupUtil, o, "LOOP_TIME", c);
        } else if (c.id == "Laser") {
            // A beam needs both its points; without one it would reach for the map's corner.
            bool complete = true;
            for (const char* key : {"EP", "AP"}) {
                if (hasVector(groupUtil, o, key, c, "skipped")) continue;
                if (o.find(key) == o.end())
                    engine::log("map: Laser at (%g, %g) has no \"%s\"; skipped", c.position.x, c.position.y, key);
                complete = false;
                // Stops at the first bad point, so a laser is logged once even when both are
                // wrong.
                break;
            }
            // Leaves before spawn, so neither the listener nor the level hears of this laser. Its
            // RT has still set the direction for the rows after it.
            if (!complete) continue;
            c.call = "addLaserPitfall";
        } else if (c.id == "Born") {
            c.call = "addCommonPitfall";
            // A born point is spawned twice from the same data: here as a common pitfall and, with
            // the call renamed, once more at the end of the loop as the born position.
            spawn(c);
            c.call = "addBornPos";
        } else if (c.id == "HiddenArea" || c.id == "Death") {
            c.call = "addHiddenPitfall";
            // The cover's corners stay in tile coordinates, as written.
            c.endPoint = groupUtil->getVectorsByKey(o, "LEFT_TOP");
            // Together with the line above it replaces the points worked out from EP and AP, which
            // the hidden pitfall call does not take.
            c.otherPoint = groupUtil->getVectorsByKey(o, "RIGHT_BOTTOM");
        } else if (c.id == "TwoKey") {
            c.call = "addTwokeyPitfall";
        } else if (c.id == "GoldChest") {
            c.call = "addGoldChestPitfall";
        } else if (c.id == "Indicator" || c.id == "Hidden_Enemy" || c.id == "Indicator_Death") {
            c.call = "addIndicator";
            c.variant = groupUtil->getValue(o, "TYPE").asInt();
        } else {
            // IDs that match none of the names above arrive here too; spawn then looks them up as
            // pitfall types.
            c.call = "addCommonPitfall";
        }
        spawn(c);
    }
}

void GameMap::initObjectsInHomeMap(engine::TMXTiledMap* map, const std::string& name) {
    const engine::ValueVector* objects = objectsOf(map, name);
    if (!objects) return;
    for (const Value& v : *objects) {
        // Home objects are read as written, without the class defaults that the level groups fill
        // in.
        const ValueMap& o = v.asValueMap();
        SpawnCall c;
        c.id = groupUtil->getValue(o, "ID").asString();
        c.position = groupUtil->getObjectPos(o);
        if (c.id == "Born") {
            // Kept besides being spawned, because resolveInHomeMap uses its height as the floor of
            // the house.
            homeBornPos = c.position;
            // The ID needs only to contain "CJ" or "decoration", anywhere in it, for the next two
            // cases; CJ is tested first and wins if both occur.
            c.call = "addBornPos";
        } else if (c.id.find("CJ") != std::string::npos) {
            c.call = "addAchievement";
        } else if (c.id.find("decoration") != std::string::npos) {
            c.call = "addDecoration";
        } else {
            // Other objects of the house are passed over and not spawned.
            continue;
        }
        spawn(c);
    }
}

void GameMap::spawn(const SpawnCall& c) {
    // The listener comes first and hears of calls even when there is no level, which is how the
    // house scene gets its achievements and decorations.
    if (onSpawn) onSpawn(c);
    LevelServices* level = delegate;
    if (!level) return;
    StringToEnumUtil* names = StringToEnumUtil::getInstance();
    auto dir = static_cast<DirectionType>(c.direction);
    const std::string& k = c.call;
    // The call's name picks the method, while the ID and AI texts are turned into enums only here.
    // A call name added to a group reader therefore needs a branch here as well, or the level
    // never hears of it.
    if (k == "addEnemy") {
        level->addEnemy(names->getBaseArmatureType(c.id), names->getGameObjectAIType(c.ai), c.hp, c.attackRange,
                        c.interval, c.position, c.position, c.endPoint, c.speed, dir);
    } else if (k == "addPlatform") {
        level->addPlatform(names->getPlatformType(c.id), names->getPlatformAIType(c.ai), c.position, c.endPoint,
                           c.speed, c.rect);
    } else if (k == "addControlPlatform") {
        level->addControlPlatform(names->getPlatformType(c.id), names->getPlatformAIType(c.ai), c.position, c.endPoint,
                                  c.speed, c.otherPoint, c.rect);
    } else if (k == "addPropers") {
        level->addPropers(names->getPropersType(c.id), c.position);
    } else if (k == "addBornPos") {
        level->addBornPos(c.position);
    } else if (k == "addAchievement" || k == "addDecoration") {
        // The house's own calls; the house scene listens through onSpawn.
    } else {
        // What is left is a pitfall. The branch for the house's calls has to come before this, so
        // that their IDs are not looked up as pitfall types.
        PitfallType type = names->getpitfallType(c.id);
        if (k == "addCommonPitfall") level->addCommonPitfall(type, c.position, c.rect);
        else if (k == "addFirePitfall") level->addFirePitfall(type, c.position, dir, c.idleTime, c.attackTime, c.rect);
        else if (k == "addFireControlPitfall")
            level->addFireControlPitfall(type, c.position, dir, c.attackPoint, c.attackTime, c.loopTime, c.rect);
        else if (k == "addLaserPitfall") level->addLaserPitfall(type, c.position, c.endPoint, c.otherPoint, c.idleTime);
        else if (k == "addHiddenPitfall") level->addHiddenPitfall(type, c.position, c.rect, c.endPoint, c.otherPoint);
        else if (k == "addTwokeyPitfall") level->addTwokeyPitfall(type, c.position, c.rect);
        else if (k == "addGoldChestPitfall") level->addGoldChestPitfall(type, c.name, c.position, c.rect);
        else if (k == "addIndicator") level->addIndicator(type, c.position, c.variant, dir);
    }
}

// ---- tiles --------------------------------------------------------------------------------------

void GameMap::removeTiles(const Rect& rect) { MapUtil::removeTiles(tiledMap, rect); }

void GameMap::setMyOpacity(engine::TMXLayer* layer, int opacity, int fromColumn, int fromRow, int toColumn, int toRow) {
    if (!layer) return;
    // Clamped before the cast, because a uint8_t wraps round: 300 would turn into 44, almost clear
    // instead of solid.
    auto o = static_cast<uint8_t>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity);
    // Both ends are included: columns 3 to 5 are three columns. A range whose end lies before its
    // start changes nothing.
    for (int c = fromColumn; c <= toColumn; ++c)
        for (int r = fromRow; r <= toRow; ++r) {
            Vec2 tile(static_cast<float>(c), static_cast<float>(r));
            // GID 0 is an empty cell, with no tile to fade.
            if (layer->getTileGIDAt(tile) != 0) layer->setTileOpacity(tile, o);
        }
}

// ---- collision passes ---------------------------------------------------------------------------

void GameMap::resolve(TileBody& p, std::vector<TileRecord>& tiles, bool player) {
    // Cleared on each pass and earned again from a floor tile below, so a body that has walked off
    // an edge is no longer on the ground.
    p.isOnGround = false;
    tiles.clear();
    bodyRect = p.box();
    MapUtil::getSurroundingTiles(bodyRect.size, Vec2(bodyRect.getMidX(), bodyRect.getMidY()), mapLayer, tiles, mapSize,
                                 tileSize, bottomCount, topCount, leftCount, rightCount);
    // The tile list holds the bottom, top, left and right neighbours in this order, then the
    // corners, and B, T, L and R are the last index of each group. Counts of 2, 2, 3 and 3 give 1,
    // 3, 6 and 9, with the corners from 10 on. A change to the order in getSurroundingTiles must
    // be matched here.
    const int B = bottomCount - 1;
    const int T = B + topCount;
    const int L = T + leftCount;
    const int R = L + rightCount;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        const TileRecord& t = tiles[static_cast<size_t>(i)];
        Rect box = p.box();
        // Worked out anew for each tile, since an earlier one may have set velocity.x to 0 or the
        // ground flag. While the player steers with the jump held it is false, and touching a
        // corner does not cost the player any speed.
        bool cornerStop =
            (p.isJumpHeld && p.isSteering) ? false : (p.isOnGround || p.isOnPlatform || p.velocity.x == 0);
        // Empty cells stay in the list up to this point because the index tells which side a tile
        // is on; dropping them earlier would shift the groups.
        if (t.gid == 0) continue;
        Rect tile(t.x, t.y, tileSize.width, tileSize.height);
        if (!box.intersectsRect(tile)) continue;
        Rect o = MapUtil::getRectIntersection(box, tile);
        // The overlap is the distance to push back: feet 5 points deep in the floor are raised by
        // 5. For corners the smaller side decides: 20 wide and 4 high moves the body 4 up or down,
        // 4 wide and 20 high moves it 4 sideways.
        float ow = o.size.width, oh = o.size.height;
        if (i <= B) {
            p.velocity.y = 0;
            if (player) MapUtil::setStatusWhenOnGround(p);
            else p.isOnGround = true;
            p.nextPosition.y += oh;
        } else if (i <= T) {
            p.velocity.y = 0;
            p.nextPosition.y -= oh;
        } else if (i <= L) {
            p.velocity.x = 0;
            p.nextPosition.x += ow;
        } else if (i <= R) {
            p.velocity.x = 0;
            p.nextPosition.x -= ow;
        } else if (ow >= oh) {  // a corner touched from above or below
            // An enemy always loses its vertical speed at such a corner, the player only with
            // `cornerStop`; both are pushed out either way.
            if (!player || cornerStop) p.velocity.y = 0;
            // Corners follow R in the order upper left, upper right, lower left, lower right, so R
            // + 3 and R + 4 lie under the body and count as ground.
            if (i > R + 2) {
                if (player) MapUtil::setStatusWhenOnGround(p);
                else p.isOnGround = true;
                p.nextPosition.y += oh;
            } else {
                p.nextPosition.y -= oh;
            }
        } else {  // a corner touched from the side
            // Only the player is stopped here; an enemy is pushed aside but keeps its speed.
            if (player && cornerStop) p.velocity.x = 0;
            // R + 1 and R + 3 are the corners on the left, so the body moves right.
            if (i == R + 1 || i == R + 3) p.nextPosition.x += ow;
            else p.nextPosition.x -= ow;
        }
    }
    // Comes after the tiles, so that a push from one of them is still held to the map's limits.
    MapUtil::checkIsOutOfMap(p, mapSize, tileSize, bodyRect.size);
}

void GameMap::resolvePlayer(TileBody& p) {
    resolve(p, playerTiles, true);
    // Only now does the corrected place become the real one; until then the pass has worked on
    // nextPosition.
    p.position = p.nextPosition;
    if (p.isJumpHeld) {
        isJumping = true;
        // Keeps the highest point of the jump. checkIsNeedShakeScreen puts it back to zero on
        // landing, so each jump is measured afresh.
        if (p.position.y > jumpPeak.y) jumpPeak = p.position;
    }
}

void GameMap::resolveEnemy(TileBody& e) {
    resolve(e, enemyTiles, false);
    e.position = e.nextPosition;
    // Stopped: hardly moved since the frame began. Not since this sub-step began, or the short
    // remainder step of a split frame would stop it in open ground.
    if (std::abs(e.position.x - e.lastPosition.x) < 0.01f) e.velocity = Vec2::ZERO;
}

void GameMap::resolveInHomeMap(TileBody& body) {
    body.isOnGround = false;
    // No tiles are tested in the house: its floor is the height of the born point, so loadDatas
    // must have read the home map before.
    MapUtil::checkIsOnGroundInHomeMap(body, homeBornPos.y);
    MapUtil::checkIsOutOfMap(body, mapSize, tileSize, body.boxSize);
    body.position = body.nextPosition;
}

bool GameMap::hitsTiles(const Rect& box, const Vec2& position) {
    bulletTiles.clear();
    // Local counts, thrown away: a hit on any side is enough, and the members used by resolve stay
    // as they were.
    int b, t, l, r;
    MapUtil::getSurroundingTiles(box.size, Vec2(box.getMidX(), box.getMidY()), mapLayer, bulletTiles, mapSize, tileSize,
                                 b, t, l, r);
    for (const TileRecord& tile : bulletTiles)
        if (tile.gid != 0 && box.intersectsRect(Rect(tile.x, tile.y, tileSize.width, tileSize.height))) return true;
    // Leaving the map counts as a hit too, so a projectile that meets no tile still ends at the
    // map's limits.
    return MapUtil::checkIsOutOfMapForObject(mapSize, tileSize, box.size, position);
}

bool GameMap::checkCollisionsForBullet(engine::Node* projectile) {
    if (!projectile) return false;
    // The bounding box is in the parent's coordinates, so the projectile's parent has to share the
    // map's origin and scale.
    return hitsTiles(projectile->getBoundingBox(), projectile->getPosition());
}

bool GameMap::checkIsNeedShakeScreen(bool onGround, bool jumpHeld, float heroY) {
    // Waits for the landing: a jump must have been recorded by resolvePlayer, the hero must be on
    // the ground and the jump no longer held. Until then the peak is kept.
    if (!isJumping || !onGround || jumpHeld) return false;
    // Measures the fall from the peak, not the height of the jump: from 900 down to 480 is 420 and
    // shakes, while exactly 400 does not.
    bool shook = jumpPeak.y - heroY > 400;
    if (shook) shakeScreen();
    // Forgetting the jump, whether it shook or not, makes a landing count once and not again in
    // each frame on the ground.
    isJumping = false;
    jumpPeak = Vec2::ZERO;
    return shook;
}

void GameMap::shakeScreen() {
    if (engine::Node* background = delegate ? delegate->getBackground() : nullptr)
        background->runAction(Shark::create(0.1f, 2));
    // The map gets an action of its own, since one action object can run on only one node at a
    // time; the background's smaller second argument sets its shake apart from the map's.
    if (tiledMap) tiledMap->runAction(Shark::create(0.1f, 7));
}
