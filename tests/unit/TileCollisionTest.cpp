// Tile geometry and the collision passes on a small hand-made room (tests/data/world/room.tmx):
// floor in rows 8-9 (top at y 64), a block at columns 3-4 of row 4 (y 160-192), a wall at column 8
// rows 4-7 (x 256-288), a "hidden" cover over columns 5-7 of rows 6-7 with a gap at (6, 6).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/world/FarBackground.h"
#include "game/world/GameMap.h"
#include "game/world/MapUtil.h"
#include "game/world/Shark.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

const std::string kRoom = std::string(IRONLEAP_TEST_DATA) + "/world/room.tmx";
const Size kTile(32, 32);

class Room : public ::testing::Test {
protected:
    void SetUp() override {
        map = GameMap::create();
        ASSERT_TRUE(map->addMap(kRoom));
        map->initGame();
    }
    void TearDown() override {
        map.reset();
        engine::AutoreleasePool::getInstance().clear();
        engine::Director::destroyInstance();
    }
    // A body whose 30 x 60 box (or the given size) stands on its feet, centred on x.
    static TileBody body(Vec2 next, Vec2 velocity, Size box = Size(30, 60)) {
        TileBody b;
        b.position = next;
        b.nextPosition = next;
        b.velocity = velocity;
        b.boxOffset = Vec2(-box.width / 2, 0);
        b.boxSize = box;
        b.isHero = true;
        return b;
    }
    engine::RefPtr<GameMap> map;
};

}  // namespace

TEST(TileGeometry, ConversionsAndOverlaps) {
    // Rows count from the top; a point on a row boundary belongs to the lower row.
    EXPECT_EQ(MapUtil::positionToTileCoord(Vec2(40, 32), Size(12, 10), kTile), Vec2(1, 9));
    EXPECT_EQ(MapUtil::positionToTileCoord(Vec2(31.9f, 33), Size(12, 10), kTile), Vec2(0, 8));
    // An "EP" of (10, 3) on a map 20 tiles high is the bottom-left corner of that tile.
    EXPECT_EQ(MapUtil::tileCoordToPosition(Vec2(10, 3), Size(30, 20), kTile), Vec2(320, 512));
    EXPECT_EQ(MapUtil::getTileRect(Vec2(3, 4), Size(12, 10), kTile), Rect(96, 160, 32, 32));
    // Touching edges overlap with a zero extent; apart, the zero rectangle.
    EXPECT_EQ(MapUtil::getRectIntersection(Rect(0, 64, 30, 60), Rect(0, 32, 32, 32)), Rect(0, 64, 30, 0));
    EXPECT_EQ(MapUtil::getRectIntersection(Rect(0, 0, 10, 10), Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_EQ(MapUtil::getRectIntersection(Rect(0, 0, 10, 10), Rect(11, 0, 5, 5)), Rect::ZERO);
}

TEST_F(Room, SurroundingTilesListEdgesThenCorners) {
    // A 100 x 100 box centred on (150, 150) spans columns 3-6 and rows 3-6.
    std::vector<TileRecord> tiles;
    int b, t, l, r;
    MapUtil::getSurroundingTiles(Size(100, 100), Vec2(150, 150), map->mapLayer, tiles, map->mapSize, kTile, b, t, l, r);
    EXPECT_EQ((std::vector<int>{b, t, l, r}), (std::vector<int>{2, 2, 2, 2}));
    std::vector<std::pair<float, float>> order;
    for (const TileRecord& rec : tiles) order.emplace_back(rec.tilePos_x, rec.tilePos_y);
    EXPECT_EQ(order,
              (std::vector<std::pair<float, float>>{
                  {4, 6}, {5, 6}, {4, 3}, {5, 3}, {3, 4}, {3, 5}, {6, 4}, {6, 5}, {3, 3}, {6, 3}, {3, 6}, {6, 6}}));
    EXPECT_EQ(tiles[4].gid, 2);  // the block's left tile, on the left edge
    EXPECT_EQ(Vec2(tiles[4].x, tiles[4].y), Vec2(96, 160));

    // A box narrower than a column lists no bottom edge and the coinciding corners twice.
    tiles.clear();
    MapUtil::getSurroundingTiles(Size(30, 20), Vec2(48, 74), map->mapLayer, tiles, map->mapSize, kTile, b, t, l, r);
    EXPECT_EQ(b + t + l + r, 0);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(Vec2(tiles[2].tilePos_x, tiles[2].tilePos_y), Vec2(tiles[3].tilePos_x, tiles[3].tilePos_y));
}

TEST_F(Room, PlayerPass) {
    struct Case {
        const char* what;
        TileBody in;
        bool jumpHeld, steering;
        Vec2 next, velocity;
        bool onGround;
    };
    const Case cases[] = {
        // Box bottom exactly on the floor inside one column: the bottom corners hold it, overlap 0.
        {"standing on ground", body({48, 64}, {0, -33}), false, false, {48, 64}, {0, 0}, true},
        {"sunk into the ground", body({48, 58}, {0, -500}), false, false, {48, 64}, {0, 0}, true},
        {"wide body on the bottom edge",
         body({150, 60}, {0, -500}, Size(100, 60)),
         false,
         false,
         {150, 64},
         {0, 0},
         true},
        // Rising into the block: pushed down out of it, the rise stops.
        {"head bump", body({128, 105}, {0, 950}), false, false, {128, 100}, {0, 0}, false},
        // The box's top-right corner clips the block's bottom-left corner by 4 x 3 points.
        {"corner while jumping and steering keeps the rise",
         body({85, 103}, {340, 950}),
         true,
         true,
         {85, 100},
         {340, 950},
         false},
        {"corner while standing still stops", body({85, 103}, {0, 950}), false, false, {85, 100}, {0, 0}, false},
        // Walking right into the wall: pushed back 3 points, standing on the floor.
        {"wall", body({244, 64}, {340, -33}), false, true, {241, 64}, {0, 0}, true},
        // One tile in from the left edge, whatever the tiles say.
        {"kept inside the map", body({10, 64}, {-340, 0}), false, true, {47, 64}, {-340, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileBody b = c.in;
        b.isJumpHeld = c.jumpHeld;
        b.isSteering = c.steering;
        map->resolvePlayer(b);
        EXPECT_EQ(b.nextPosition, c.next);
        EXPECT_EQ(b.position, c.next);  // moved to the resolved position
        EXPECT_EQ(b.velocity, c.velocity);
        EXPECT_EQ(b.isOnGround, c.onGround);
        EXPECT_EQ(b.landed, c.onGround);
        if (c.onGround) {
            EXPECT_FALSE(b.isJumpHeld);  // landing clears the jump flag
        }
    }
}

TEST_F(Room, KeepingInsideTheMap) {
    // Room: 12 x 10 tiles = 384 x 320 points.
    struct Case {
        Vec2 in;
        Size box;
        Vec2 out;
        bool stopsFall;
    };
    const Case cases[] = {
        {{10, 100}, {40, 60}, {52, 100}, false},    // left: half the box and one tile in
        {{500, 100}, {30, 60}, {353, 100}, false},  // right: within one point of the edge beyond the box
        {{100, 400}, {30, 60}, {100, 228}, true},   // top: out of the top row
        {{100, 5}, {30, 60}, {100, 32}, true},      // bottom: on the bottom row's top
        {{100, 100}, {30, 60}, {100, 100}, false},
    };
    for (const Case& c : cases) {
        TileBody b = body(c.in, {0, -100}, c.box);
        bool clamped = MapUtil::checkIsOutOfMap(b, map->mapSize, kTile, c.box);
        EXPECT_EQ(b.nextPosition, c.out);
        EXPECT_EQ(clamped, c.in != c.out);
        EXPECT_EQ(b.velocity.y, c.stopsFall ? 0 : -100);
    }
}

TEST_F(Room, RushingEnemyPushedBackStops) {
    TileBody e = body({244, 64}, {300, 0});
    e.isHero = false;
    e.position = Vec2(241, 64);  // where it was: the wall pushes it right back there
    map->resolveEnemy(e);
    EXPECT_EQ(e.position, Vec2(241, 64));
    EXPECT_EQ(e.velocity, Vec2::ZERO);
    EXPECT_TRUE(e.isOnGround);
    EXPECT_FALSE(e.landed);  // enemies get no landing update

    TileBody free = body({100, 64}, {300, 0});
    free.isHero = false;
    free.position = Vec2(95, 64);
    map->resolveEnemy(free);
    EXPECT_EQ(free.velocity, Vec2(300, 0));
}

TEST_F(Room, BulletsHitTilesAndTheMapEdge) {
    EXPECT_TRUE(map->hitsTiles(Rect(250, 100, 10, 10), Vec2(255, 105)));   // in the wall
    EXPECT_FALSE(map->hitsTiles(Rect(150, 100, 10, 10), Vec2(155, 105)));  // open air
    EXPECT_TRUE(map->hitsTiles(Rect(24, 220, 32, 32), Vec2(40, 236)));     // < 48 from the left edge
}

TEST_F(Room, HiddenLayerHeldAsideAndItsOpacity) {
    ASSERT_NE(map->hiddenLayer, nullptr);
    EXPECT_EQ(map->hiddenLayer->getParent(), nullptr);
    EXPECT_EQ(map->mapLayer->getParent(), map->tiledMap);
    EXPECT_EQ(map->getChildByTag(GameMap::kMapHolderTag)->getChildByTag(GameMap::kTiledMapTag), map->tiledMap);
    EXPECT_EQ(map->getMapWidth(), 384);
    EXPECT_EQ(map->getMapHeigh(), 320);

    map->setMyOpacity(map->hiddenLayer, 100, 5, 6, 6, 7);
    engine::TMXLayer* h = map->hiddenLayer;
    EXPECT_EQ(h->getTileOpacity(Vec2(5, 6)), 100);
    EXPECT_EQ(h->getTileOpacity(Vec2(6, 7)), 100);
    EXPECT_EQ(h->getTileOpacity(Vec2(6, 6)), 255);  // no tile there
    EXPECT_EQ(h->getTileOpacity(Vec2(7, 6)), 255);  // outside the block
}

TEST_F(Room, RemoveTilesUnderARect) {
    map->removeTiles(Rect(256, 64, 32, 128));  // the whole wall, 1 x 4 tiles
    for (float row = 4; row <= 7; ++row) EXPECT_EQ(map->mapLayer->getTileGIDAt(Vec2(8, row)), 0u);
    EXPECT_NE(map->mapLayer->getTileGIDAt(Vec2(8, 8)), 0u);  // the floor under it stays
    EXPECT_NE(map->mapLayer->getTileGIDAt(Vec2(3, 4)), 0u);
}

TEST_F(Room, ShakeAfterALongFall) {
    struct Case {
        bool jumping, onGround, jumpHeld;
        float peak, y;
        bool shakes, resets;
    };
    const Case cases[] = {
        {true, true, false, 500, 100, false, true},    // exactly 400 below the peak
        {true, true, false, 501, 100, true, true},     // 401
        {false, true, false, 900, 100, false, false},  // fell off a ledge without jumping
        {true, false, false, 900, 100, false, false},  // still in the air
        {true, true, true, 900, 100, false, false},    // jump still held
    };
    for (const Case& c : cases) {
        map->tiledMap->stopAllActions();
        map->isJumping = c.jumping;
        map->jumpPeak = Vec2(0, c.peak);
        EXPECT_EQ(map->checkIsNeedShakeScreen(c.onGround, c.jumpHeld, c.y), c.shakes);
        EXPECT_EQ(map->tiledMap->getNumberOfRunningActions(), c.shakes ? 1u : 0u);
        EXPECT_EQ(map->isJumping, c.jumping && !c.resets);
        EXPECT_EQ(map->jumpPeak.y, c.resets ? 0 : c.peak);
    }
}

TEST_F(Room, JumpPeakFollowsTheHeldJump) {
    TileBody b = body({64, 200}, {0, 300});
    b.isJumpHeld = true;
    map->jumpPeak = Vec2::ZERO;
    map->resolvePlayer(b);
    EXPECT_TRUE(map->isJumping);
    EXPECT_EQ(map->jumpPeak, Vec2(64, 200));
    b.nextPosition = Vec2(64, 150);  // falling: the peak stays
    map->resolvePlayer(b);
    EXPECT_EQ(map->jumpPeak, Vec2(64, 200));
}

TEST(Shake, EndsWhereItStarted) {
    engine::RefPtr<engine::Node> node(engine::Node::create());
    node->setPosition(10, 20);
    Shark* shake = Shark::create(0.1f, 7);
    engine::RefPtr<Shark> keep(shake);
    shake->startWithTarget(node.get());
    for (int i = 0; i < 4; ++i) {
        shake->step(1.0f / 60);
        EXPECT_LE(std::abs(node->getPositionX() - 10), 7);
        EXPECT_LE(std::abs(node->getPositionY() - 20), 7);
    }
    shake->stop();
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    engine::RefPtr<Shark> back(shake->reverse());
    EXPECT_FLOAT_EQ(back->getDuration(), 0.1f);
    engine::AutoreleasePool::getInstance().clear();
}

TEST(Camera, MapFollowIsClampedToTheMapEdges) {
    const Size screen(480, 320);
    struct Case {
        float heroX;
        Size mapTiles;
        float mapX;
    };
    const Case cases[] = {
        {100, {100, 10}, 0},       // near the left edge: no scrolling left of the start
        {2000, {100, 10}, -1760},  // centred
        {3150, {100, 10}, -2720},  // near the right edge: the map's right edge on the screen's
        {100, {10, 10}, 160},      // narrower than the screen: the upper bound wins
    };
    for (const Case& c : cases) {
        engine::RefPtr<engine::Node> m(engine::Node::create());
        m->setPosition(-55, -77);
        MapUtil::setViewPoint(60, screen, Vec2(c.heroX, 64), c.mapTiles, kTile, m.get(), 0);  // dt 0: jump
        EXPECT_EQ(m->getPosition(), Vec2(c.mapX, 0));
    }
    // At 60 frames a second the map closes about 15 % of the gap, in whole points.
    engine::RefPtr<engine::Node> m(engine::Node::create());
    MapUtil::setViewPoint(60, screen, Vec2(1240, 64), Size(100, 10), kTile, m.get(), 1.0f / 60);
    EXPECT_EQ(m->getPosition(), Vec2(-152, 0));
    engine::AutoreleasePool::getInstance().clear();
}

TEST(Backdrop, PagesCoverTheWidth) {
    // A 3000-point map at factor 0.5 on a 480-point screen: 1500 points in 4 pages.
    EXPECT_EQ(FarBackground::pageCount(3000 * 0.5f, 480), 4);
    EXPECT_EQ(FarBackground::pageCount(960, 480), 2);
    EXPECT_EQ(FarBackground::pageCount(0, 480), 0);
    EXPECT_EQ(FarBackground::pageCount(100, 0), 0);
}
