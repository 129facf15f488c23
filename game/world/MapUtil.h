// Tile geometry of a level: tile rectangles, tile/position conversion, the ring of tiles that a
// body's box edges cross, keeping bodies inside the map, tile removal and the map-follow camera.
// All positions are in map space (points, origin bottom-left, y up); tile coordinates are
// (column, row) with row 0 the top row; map sizes are in tiles.
#pragma once
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

class GameMap;
class TileCollider;

// One entry of a surrounding-tile list.
struct TileRecord {
    int gid = 0;          // GID in the "map" layer, 0 = empty
    float x = 0, y = 0;   // bottom-left corner of the tile in map space
    float tilePos_x = 0;  // column
    float tilePos_y = 0;  // row from the top
};

// What a collision pass needs of a body, copied out of the actor and written back after the pass.
// The box at the next position is nextPosition + boxOffset with size boxSize: an actor's box at
// its next position is a translation of nextPosition, so one pass can recompute it per tile.
struct TileBody {
    engine::Vec2 position;      // where the body is now
    engine::Vec2 lastPosition;  // where it was when its frame began (sub-steps move it on from there)
    engine::Vec2 nextPosition;  // where it will be after this step; the pass resolves it
    engine::Vec2 velocity;
    engine::Vec2 boxOffset;
    engine::Size boxSize;
    bool isOnGround = false;
    // Hero only (the player pass): landing clears the jump flag as the hero's landing does.
    bool isHero = false;
    bool isJumpHeld = false;
    bool isSteering = false;  // left or right held
    bool isOnPlatform = false;
    bool landed = false;  // the pass ran the landing update at least once

    engine::Rect box() const { return engine::Rect(nextPosition + boxOffset, boxSize); }
};

class MapUtil {
public:
    static MapUtil* getInstance();
    static void destroyInstance();

    void setDelegate(GameMap* map) { delegate_ = map; }
    GameMap* getDelegate() const { return delegate_; }

    static engine::Vec2 tileCoordToPosition(const engine::Vec2& tile, const engine::Size& mapSize,
                                            const engine::Size& tileSize);
    static engine::Vec2 positionToTileCoord(const engine::Vec2& position, const engine::Size& mapSize,
                                            const engine::Size& tileSize);
    static engine::Rect getTileRect(const engine::Vec2& tile, const engine::Size& mapSize,
                                    const engine::Size& tileSize);
    // The overlap of two intersecting rectangles (touching edges count, giving a zero extent);
    // the zero rectangle when they do not intersect.
    static engine::Rect getRectIntersection(const engine::Rect& a, const engine::Rect& b);

    // The body's box at its next position.
    static engine::Rect getCollisionBoundingBox(TileCollider* body);

    // Lists the tiles that the edges of a box of size `box` centred on `centre` cross, in the order
    // bottom edge, top edge, left edge, right edge, then the corners TL, TR, BL, BR (a corner that
    // coincides with another is listed twice). Tiles strictly inside the box are not listed.
    static void getSurroundingTiles(const engine::Size& box, const engine::Vec2& centre, engine::TMXLayer* layer,
                                    std::vector<TileRecord>& out, const engine::Size& mapSize,
                                    const engine::Size& tileSize, int& bottomCount, int& topCount, int& leftCount,
                                    int& rightCount);

    // Clamps the next position one tile inside the map's left, top and bottom and within one point
    // of its right edge; true when it clamped.
    static bool checkIsOutOfMap(TileBody& body, const engine::Size& mapSize, const engine::Size& tileSize,
                                const engine::Size& boxSize);
    static bool checkIsOutOfMapForObject(const engine::Size& mapSize, const engine::Size& tileSize,
                                         const engine::Size& objectSize, const engine::Vec2& position);
    // The hero's landing (its jump state reset, on the ground, jump flag cleared); nothing for others.
    static void setStatusWhenOnGround(TileBody& body);
    static void setStatusWhenOnGround(TileCollider* body);
    static void checkIsOnGroundInHomeMap(TileBody& body, float floorY);

    static void removeOneTile(engine::TMXTiledMap* map, const engine::Vec2& tile);
    // Removes every "map" tile that rect covers (32-point tiles).
    static void removeTiles(engine::TMXTiledMap* map, const engine::Rect& rect);
    static void initTileDict(TileRecord& record, int gid, float x, float y, float column, float row);

    // The camera: moves `map` so that the point half a box above `position` is centred, kept inside
    // the map, smoothed at rate 0.003 (dt = 0 jumps there), whole points.
    static void setViewPoint(float boxHeight, const engine::Size& visibleSize, const engine::Vec2& position,
                             const engine::Size& mapSize, const engine::Size& tileSize, engine::Node* map, float dt);

    // The engine's vector smoothing: value moves (target - value) * rate / (rate + dt) of the way.
    static engine::Vec2 smooth(const engine::Vec2& value, const engine::Vec2& target, float rate, float dt);

private:
    MapUtil() = default;
    GameMap* delegate_ = nullptr;
    static MapUtil* instance_;
};
