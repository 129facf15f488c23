/*
 * Converts between map points and tile coordinates, collects the tiles around a body's box, holds
 * bodies inside the map, removes tiles and moves the map as a camera. The conversions flip the
 * vertical axis, because rows count down from the top while y grows upward. getSurroundingTiles
 * builds on them, and its fixed record order together with the four counts lets a caller tell the
 * edges apart. The geometry works from its arguments alone; the singleton carries just the
 * delegate.
 */
#include "game/world/MapUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

MapUtil* MapUtil::instance_ = nullptr;

MapUtil* MapUtil::getInstance() {
    if (!instance_) instance_ = new MapUtil();
    return instance_;
}

void MapUtil::destroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

// Gives the tile's bottom-left corner. With 20 rows of 32 points, row 19 starts at y = 0 and row 0
// at y = 608.
Vec2 MapUtil::tileCoordToPosition(const Vec2& tile, const Size& mapSize, const Size& tileSize) {
    return Vec2(tile.x * tileSize.width, (mapSize.height - 1 - tile.y) * tileSize.height);
}

Vec2 MapUtil::positionToTileCoord(const Vec2& position, const Size& mapSize, const Size& tileSize) {
    // A y exactly on a border between rows counts to the row beneath it: with 20 rows of 32
    // points, y = 64 gives row 18, which spans 32 to 64, and y = 0 gives row 20, one past the
    // last.
    return Vec2(std::floor(position.x / tileSize.width),
                std::floor((tileSize.height * mapSize.height - position.y) / tileSize.height));
}

Rect MapUtil::getTileRect(const Vec2& tile, const Size& mapSize, const Size& tileSize) {
    return Rect(tileSize.width * tile.x, tileSize.height * mapSize.height - (tile.y + 1) * tileSize.height,
                tileSize.width, tileSize.height);
}

Rect MapUtil::getRectIntersection(const Rect& a, const Rect& b) {
    // Without this return, rectangles that lie apart would give a negative width or height below.
    if (!a.intersectsRect(b)) return Rect::ZERO;
    float left = std::max(a.getMinX(), b.getMinX());
    float bottom = std::max(a.getMinY(), b.getMinY());
    float right = std::min(a.getMaxX(), b.getMaxX());
    float top = std::min(a.getMaxY(), b.getMaxY());
    return Rect(left, bottom, right - left, top - bottom);
}

void MapUtil::initTileDict(TileRecord& record, int gid, float x, float y, float column, float row) {
    record.gid = gid;
    record.x = x;
    record.y = y;
    record.tilePos_x = column;
    record.tilePos_y = row;
}

namespace {

void appendTile(std::vector<TileRecord>& out, engine::TMXLayer* layer, float column, float row, const Size& mapSize,
                const Size& tileSize) {
    Vec2 tile(column, row);
    // Without a layer the tile is still recorded, as empty, so the order and the counts hold.
    int gid = layer ? static_cast<int>(layer->getTileGIDAt(tile)) : 0;
    Rect r = MapUtil::getTileRect(tile, mapSize, tileSize);
    TileRecord record;
    MapUtil::initTileDict(record, gid, r.origin.x, r.origin.y, column, row);
    out.push_back(record);
}

}  // namespace

void MapUtil::getSurroundingTiles(const Size& box, const Vec2& centre, engine::TMXLayer* layer,
                                  std::vector<TileRecord>& out, const Size& mapSize, const Size& tileSize,
                                  int& bottomCount, int& topCount, int& leftCount, int& rightCount) {
    float hw = box.width / 2, hh = box.height / 2;
    Vec2 bl = positionToTileCoord(Vec2(centre.x - hw, centre.y - hh), mapSize, tileSize);
    Vec2 br = positionToTileCoord(Vec2(centre.x + hw, centre.y - hh), mapSize, tileSize);
    Vec2 tl = positionToTileCoord(Vec2(centre.x - hw, centre.y + hh), mapSize, tileSize);
    Vec2 tr = positionToTileCoord(Vec2(centre.x + hw, centre.y + hh), mapSize, tileSize);

    // The counts start afresh but `out` is not cleared: new records go after whatever the caller
    // left in it.
    bottomCount = topCount = leftCount = rightCount = 0;
    // A map that failed to load has a zero tile size, and a body thrown to NaN or infinity has no
    // tile at all: either would make the edge loops below run without end. Bodies are at most a
    // few dozen tiles across, so an edge longer than kMaxEdgeTiles is refused the same way.
    constexpr float kMaxEdgeTiles = 256;
    bool sane = tileSize.width > 0 && tileSize.height > 0;
    for (const Vec2& v : {bl, br, tl, tr}) sane = sane && std::isfinite(v.x) && std::isfinite(v.y);
    // Rows grow downward, so the box's height in tiles is bl.y - tl.y. A refused box adds no
    // records at all, not even the four corners, and leaves the counts at 0.
    if (!sane || br.x - bl.x > kMaxEdgeTiles || bl.y - tl.y > kMaxEdgeTiles) {
        // Logged once per run, since the same body could come back here on every pass.
        static bool logged = false;
        if (!logged) {
            engine::log("map: no tiles around a body at (%g, %g) of %gx%g (tile size %gx%g); collision skipped",
                        centre.x, centre.y, box.width, box.height, tileSize.width, tileSize.height);
            logged = true;
        }
        return;
    }
    // The edge loops skip the corner tiles, which follow separately. On 20 rows of 32 points, a
    // 40x70 box centred on (100, 100) covers columns 2 to 3 and rows 15 to 17: bottom and top
    // count 0, left and right 1 each (row 16), and with the corners six records are added.
    for (float c = bl.x + 1; c <= br.x - 1; ++c, ++bottomCount) appendTile(out, layer, c, bl.y, mapSize, tileSize);
    for (float c = tl.x + 1; c <= tr.x - 1; ++c, ++topCount) appendTile(out, layer, c, tl.y, mapSize, tileSize);
    for (float r = tl.y + 1; r <= bl.y - 1; ++r, ++leftCount) appendTile(out, layer, tl.x, r, mapSize, tileSize);
    for (float r = tr.y + 1; r <= br.y - 1; ++r, ++rightCount) appendTile(out, layer, tr.x, r, mapSize, tileSize);
    appendTile(out, layer, tl.x, tl.y, mapSize, tileSize);
    appendTile(out, layer, tr.x, tr.y, mapSize, tileSize);
    appendTile(out, layer, bl.x, bl.y, mapSize, tileSize);
    appendTile(out, layer, br.x, br.y, mapSize, tileSize);
}

// Sideways clamps leave the velocity alone, while the vertical ones also stop the vertical speed.
// For a 40x70 box on 100x20 tiles of 32 points, x stays within 52 to 3159 and y within 32 to 538.
// On a map too small for both limits the later test wins: right over left, bottom over top.
bool MapUtil::checkIsOutOfMap(TileBody& body, const Size& mapSize, const Size& tileSize, const Size& boxSize) {
    bool clamped = false;
    Vec2& p = body.nextPosition;
    float left = boxSize.width * 0.5f + tileSize.width;
    if (p.x < left) {
        p.x = left;
        clamped = true;
    }
    float right = mapSize.width * tileSize.width - boxSize.width - 1;
    if (p.x > right) {
        p.x = right;
        clamped = true;
    }
    float top = tileSize.height * mapSize.height - boxSize.height - tileSize.height;
    if (p.y > top) {
        body.velocity.y = 0;
        p.y = top;
        clamped = true;
    }
    if (p.y < tileSize.height) {
        body.velocity.y = 0;
        p.y = tileSize.height;
        clamped = true;
    }
    return clamped;
}

// Only tests, moving nothing. The margin is half the object plus one tile on every side: a
// 20-point object among 32-point tiles is out at x below 42, and still in at exactly 42.
bool MapUtil::checkIsOutOfMapForObject(const Size& mapSize, const Size& tileSize, const Size& objectSize,
                                       const Vec2& position) {
    return position.x > tileSize.width * mapSize.width - (objectSize.width * 0.5f + tileSize.width) ||
           position.x < objectSize.width * 0.5f + tileSize.width ||
           position.y > tileSize.height * mapSize.height - (objectSize.height * 0.5f + tileSize.height) ||
           position.y < objectSize.height * 0.5f + tileSize.height;
}

void MapUtil::setStatusWhenOnGround(TileBody& body) {
    if (!body.isHero) return;
    body.isOnGround = true;
    body.isJumpHeld = false;
    body.landed = true;
}

void MapUtil::checkIsOnGroundInHomeMap(TileBody& body, float floorY) {
    // A body exactly at floorY is left as it is, flags included. Below it, any body is lifted and
    // its fall stopped, but the landing flags change for the hero alone.
    if (body.nextPosition.y < floorY) {
        body.velocity.y = 0;
        setStatusWhenOnGround(body);
        body.nextPosition.y = floorY;
    }
}

void MapUtil::removeOneTile(engine::TMXTiledMap* map, const Vec2& tile) {
    if (!map) return;
    if (engine::TMXLayer* layer = map->getLayer("map")) layer->removeTileAt(tile);
}

void MapUtil::removeTiles(engine::TMXTiledMap* map, const Rect& rect) {
    if (!map) return;
    constexpr float kTile = 32;
    float rows = rect.size.height / kTile;
    float columns = rect.size.width / kTile;
    Vec2 start = positionToTileCoord(rect.origin, map->getMapSize(), map->getTileSize());
    // A rectangle whose bottom lies on a tile border converts to the row beneath it, so step up
    // one: with 20 rows, y = 64 gives row 18, and the first row to clear is 17.
    start.y -= 1;
    // The int counters run against fractional sizes, so a part tile counts as a whole one: a
    // height of 40 is 1.25 rows and clears two. Rows decrease as the loop climbs.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) removeOneTile(map, Vec2(start.x + j, start.y - i));
}

Vec2 MapUtil::smooth(const Vec2& value, const Vec2& target, float rate, float dt) {
    // Guards the division below. At rate 0.003 a frame of 1/60 s covers about 15% of the way; dt =
    // 0 makes the share 1, which lands on the target.
    if (rate + dt <= 0) return target;
    return value + (target - value) * (rate / (rate + dt));
}

void MapUtil::setViewPoint(float boxHeight, const Size& visibleSize, const Vec2& position, const Size& mapSize,
                           const Size& tileSize, engine::Node* map, float dt) {
    if (!map) return;
    Vec2 p(position.x, position.y + boxHeight / 2);
    float x = std::max(p.x, visibleSize.width / 2);
    float y = std::max(p.y, visibleSize.height / 2);
    // The upper limit is applied last, so on a map narrower than the view it decides: a 400-point
    // map in a 960-point view gets x = -80.
    x = std::min(x, mapSize.width * tileSize.width - visibleSize.width / 2);
    y = std::min(y, mapSize.height * tileSize.height - visibleSize.height / 2);
    // The map moves opposite to the point followed: in a 960-point view, x = 1000 puts the map at
    // -520.
    Vec2 target(visibleSize.width / 2 - x, visibleSize.height / 2 - y);
    Vec2 moved = smooth(map->getPosition(), target, 0.003f, dt);
    map->setPosition(std::trunc(moved.x), std::trunc(moved.y));
}
