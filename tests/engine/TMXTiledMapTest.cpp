// The tile-map nodes on a small hand-written map: layers as children (and the "hidden" rule),
// tile queries and edits, and what a layer draws: only the tiles in view, flipped ones mirrored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/TestFiles.h"
#include "support/VertexRecorder.h"

using namespace engine;

namespace {

const std::string kMap = std::string(IRONLEAP_TEST_DATA) + "/tilemap/small.tmx";

class TiledMap : public ::testing::Test {
protected:
    void TearDown() override {
        map.reset();
        AutoreleasePool::getInstance().clear();
        Director::destroyInstance();
    }
    TMXTiledMap* load() {
        map = TMXTiledMap::create(kMap);
        return map.get();
    }
    // Draws one layer at the origin with the given visible rectangle; returns its draw calls.
    std::vector<std::vector<V2F_C4B_T2F>> drawLayer(TMXLayer* layer, const Rect& visible) {
        std::vector<std::vector<V2F_C4B_T2F>> calls;
        Renderer r;
        r.setBackend(std::make_unique<testsupport::VertexRecorder>(&calls));
        r.setViewport(Size(1000, 1000), Rect(0, 0, 1000, 1000), visible);
        layer->draw(&r, AffineTransform::IDENTITY, 0);
        r.render();
        return calls;
    }
    RefPtr<TMXTiledMap> map;
};

}  // namespace

TEST_F(TiledMap, LayersAreChildrenExceptHidden) {
    TMXTiledMap* m = load();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getMapSize(), Size(4, 2));
    EXPECT_EQ(m->getContentSize(), Size(128, 64));
    // "ground" and "deco" count from 0; "hidden" takes no index and is held aside. The third
    // child is the object group's tile object.
    ASSERT_EQ(m->getChildrenCount(), 3u);
    EXPECT_NE(dynamic_cast<Sprite*>(m->getChildren().back()), nullptr);
    EXPECT_EQ(static_cast<TMXLayer*>(m->getChildByTag(0))->getLayerName(), "ground");
    EXPECT_EQ(static_cast<TMXLayer*>(m->getChildByTag(1))->getLayerName(), "deco");
    ASSERT_NE(m->getHiddenLayer(), nullptr);
    EXPECT_EQ(m->getHiddenLayer()->getParent(), nullptr);
    EXPECT_EQ(m->getLayer("hidden"), m->getHiddenLayer());
    EXPECT_EQ(m->getHiddenLayer()->getTileGIDAt(Vec2(1, 0)), 5u);
    EXPECT_EQ(m->getLayer("none"), nullptr);
    EXPECT_EQ(m->getLayer("deco")->getPosition(), Vec2(4, 2));
    ASSERT_NE(m->getObjectGroup("spawns"), nullptr);
    EXPECT_EQ(m->getObjectGroup("spawns")->getObjects().size(), 2u);
    EXPECT_TRUE(m->getPropertiesForGID(3).at("solid").asBool());
}

TEST_F(TiledMap, TileQueriesEditsAndPositions) {
    TMXTiledMap* m = load();
    ASSERT_NE(m, nullptr);
    TMXLayer* g = m->getLayer("ground");
    EXPECT_EQ(g->getTileGIDAt(Vec2(2, 0)), 17u);
    // Row 0 is the top row: in a 2-row map its tiles sit at y = 32.
    EXPECT_EQ(g->getPositionAt(Vec2(2, 0)), Vec2(64, 32));
    EXPECT_EQ(g->getPositionAt(Vec2(0, 1)), Vec2(0, 0));
    uint32_t flags = 0;
    EXPECT_EQ(g->getTileGIDAt(Vec2(2, 1), &flags), 3u);
    EXPECT_EQ(flags, kTileFlippedHorizontally);
    EXPECT_EQ(g->getTileGIDAt(Vec2(9, 0)), 0u);  // outside

    g->setTileGID(5, Vec2(0, 0), kTileFlippedVertically);
    EXPECT_EQ(g->getTileGIDAt(Vec2(0, 0), &flags), 5u);
    EXPECT_EQ(flags, kTileFlippedVertically);
    g->removeTileAt(Vec2(0, 0));
    EXPECT_EQ(g->getTileGIDAt(Vec2(0, 0)), 0u);
    g->setTileOpacity(Vec2(1, 1), 100);
    EXPECT_EQ(g->getTileOpacity(Vec2(1, 1)), 100);
    EXPECT_EQ(g->getTileOpacity(Vec2(0, 1)), 255);
}

TEST_F(TiledMap, DrawsOnlyTilesInViewAndMirrorsFlippedOnes) {
    TMXTiledMap* m = load();
    ASSERT_NE(m, nullptr);
    TMXLayer* g = m->getLayer("ground");
    // Five tiles from two tilesets: two commands (one per texture).
    auto all = drawLayer(g, Rect(0, 0, 1000, 1000));
    EXPECT_EQ(g->getLastQuadCount(), 5u);
    EXPECT_EQ(all.size(), 2u);
    // Only the bottom row's right half: cells (2, 1) and (3, 1).
    auto some = drawLayer(g, Rect(65, 1, 60, 20));
    EXPECT_EQ(g->getLastQuadCount(), 2u);
    ASSERT_EQ(some.size(), 1u);
    ASSERT_EQ(some[0].size(), 8u);
    // (2, 1) is gid 3 flipped horizontally: its left corners show the tile's right edge.
    const V2F_C4B_T2F* q = some[0].data();
    EXPECT_EQ(q[0].vertices, Vec2(64, 0));
    EXPECT_GT(q[0].u, q[1].u);
    EXPECT_FLOAT_EQ(q[0].v, q[1].v);
    // (3, 1) is gid 3 as it is: local tile 2 at x = 1 + 2 * 34 in a 138-pixel image, sampled from
    // half a texel inside its edges (the sheet is filtered).
    EXPECT_FLOAT_EQ(q[4].u, 69.5f / 138.0f);
    EXPECT_FLOAT_EQ(q[5].u, 100.5f / 138.0f);
    EXPECT_FLOAT_EQ(q[4].v, 32.5f / 138.0f);  // bottom-left takes the bottom edge of the tile
    // A transparent tile is not drawn; the layer's own opacity scales the rest.
    g->setTileOpacity(Vec2(3, 1), 0);
    drawLayer(g, Rect(65, 1, 60, 20));
    EXPECT_EQ(g->getLastQuadCount(), 1u);
}

// An image-collection tile shows its own picture at its own size (a sub-rectangle when it names
// one); an image layer is a picture placed under the tile layers.
TEST_F(TiledMap, DrawsImageCollectionTilesAndImageLayers) {
    map = TMXTiledMap::create(std::string(IRONLEAP_TEST_DATA) + "/tilemap/features.tmx");
    ASSERT_TRUE(map);
    if (!Director::getInstance()->getTextureCache()) GTEST_SKIP() << "no texture cache in this build";
    TMXLayer* g = map->getLayer("ground");
    ASSERT_NE(g, nullptr);
    auto calls = drawLayer(g, Rect(0, 0, 1000, 1000));
    EXPECT_EQ(g->getLastQuadCount(), 2u);
    std::vector<V2F_C4B_T2F> all;
    for (auto& c : calls) all.insert(all.end(), c.begin(), c.end());
    ASSERT_EQ(all.size(), 8u);
    // Tile 0: the whole 64 x 128 picture on cell (0, 1); tile 1: its lower-left 32 x 64 on (2, 1).
    EXPECT_EQ(all[0].vertices, Vec2(0, 0));
    EXPECT_EQ(all[3].vertices, Vec2(64, 128));
    EXPECT_EQ(all[4].vertices, Vec2(64, 0));
    EXPECT_EQ(all[7].vertices, Vec2(96, 64));
    EXPECT_FLOAT_EQ(all[5].u, 0.5f);
    EXPECT_FLOAT_EQ(all[6].v, 0.5f);

    Node* sky = nullptr;
    for (Node* c : map->getChildren())
        if (c->getName() == "sky") sky = c;
    ASSERT_NE(sky, nullptr);
    EXPECT_LT(sky->getLocalZOrder(), g->getLocalZOrder());
    EXPECT_EQ(sky->getPosition(), Vec2(8, 60));
    EXPECT_EQ(sky->getOpacity(), 128);
}

// Tile objects show their tile with its bottom-left corner on the object's position, stretched to
// the object's size, after the tile layers before their group; a tileset picture's transparent
// colour ("trans") is keyed out of the texture the layer draws with.
TEST_F(TiledMap, DrawsTileObjectsAndKeysOutTheTransparentColour) {
    map = TMXTiledMap::create(std::string(IRONLEAP_TEST_DATA) + "/tilemap/features.tmx");
    ASSERT_TRUE(map);
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!cache) GTEST_SKIP() << "no texture cache in this build";
    auto* crate = dynamic_cast<Sprite*>(map->getChildByName("crate"));
    auto* big = dynamic_cast<Sprite*>(map->getChildByName("big"));
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(big, nullptr);
    // Both sit on the map's floor (y 64 of a 64-point-high map); tile 1 is 32 x 64.
    EXPECT_EQ(crate->getPosition(), Vec2(10, 0));
    EXPECT_FLOAT_EQ(crate->getScaleX(), 1);
    EXPECT_EQ(big->getPosition(), Vec2(50, 0));
    EXPECT_FLOAT_EQ(big->getScaleX(), 2);
    EXPECT_FLOAT_EQ(big->getScaleY(), 1);
    EXPECT_GT(crate->getLocalZOrder(), map->getLayer("ground")->getLocalZOrder() - 1);

    testsupport::TempDir tmp;
    const std::string picture = tmp / "ground.png";
    testsupport::writeFile(picture, testsupport::readFile(std::string(IRONLEAP_TEST_DATA) + "/tilemap/ground.png"));
    testsupport::writeFile(
        tmp / "keyed.tmx",
        "<map width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"><tileset firstgid=\"1\" name=\"t\" "
        "tilewidth=\"32\" tileheight=\"32\" columns=\"1\"><image source=\"" +
            picture +
            "\" trans=\"#ff00ff\"/></tileset><layer name=\"g\" width=\"1\" height=\"1\"><data "
            "encoding=\"csv\">1</data></layer></map>");
    RefPtr<TMXTiledMap> keyed(TMXTiledMap::create(tmp / "keyed.tmx"));
    ASSERT_TRUE(keyed);
    EXPECT_NE(cache->getTextureForKey(picture + "#trans=ff00ff"), nullptr);
}
