// Tile maps at the scales phones really have (a 1000 x 563 window shows the 640-point-high design
// at 0.88): no line of a neighbouring tile's colour may show between two tiles. The tile set puts
// a red tile right of and below a green one, and the map is all green, so any sampling past a
// tile's edge shows as red.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gles2/GLSurface.h"
#include "engine/resource/Image.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/GameDriver.h"
#include "support/TestFiles.h"

using testsupport::GameDriver;

TEST(TileSeams, AMapAtFractionalScalesAndOffsetsShowsNoLineOfItsNeighbourTiles) {
    testsupport::TempDir dir;
    // 2 x 2 tiles of 32 pixels: green at the top left, red everywhere else.
    std::vector<uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * 64 + x) * 4)];
            const bool green = x < 32 && y < 32;
            p[0] = green ? 0 : 255, p[1] = green ? 200 : 0, p[2] = 0, p[3] = 255;
        }
    engine::Image sheet;
    ASSERT_TRUE(sheet.initWithRawData(px.data(), 64, 64, false));
    ASSERT_TRUE(sheet.saveToFile(dir / "seams.png"));
    std::string rows;
    for (int r = 0; r < 12; ++r)
        rows += std::string("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1") +
                (r < 11 ? ",\n" : "\n");
    const std::string tmx =
        "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\"40\" height=\"12\" "
        "tilewidth=\"32\" tileheight=\"32\">\n <tileset firstgid=\"1\" name=\"s\" tilewidth=\"32\" tileheight=\"32\" "
        "tilecount=\"4\" columns=\"2\">\n  <image source=\"seams.png\" width=\"64\" height=\"64\"/>\n </tileset>\n"
        " <layer name=\"map\" width=\"40\" height=\"12\">\n  <data encoding=\"csv\">\n" +
        rows + "</data>\n </layer>\n</map>\n";

    struct Case {
        int width, height;
        float offsetX, offsetY;
    } cases[] = {{1000, 563, 0, 0}, {1000, 563, 13.37f, 7.71f}, {2340, 1080, 5.5f, 0.25f}, {1024, 700, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.offsetX));
        GameDriver::Options o;
        o.offscreenGL = true;
        o.frame = engine::Size(float(c.width), float(c.height));
        o.design = engine::Size(1136, 640);
        o.policy = engine::ResolutionPolicy::FIXED_HEIGHT;
        GameDriver d(o);
        ASSERT_NE(d.surface(), nullptr);
        engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(tmx, dir.path());
        ASSERT_NE(map, nullptr);
        map->setPosition(c.offsetX, c.offsetY);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(map);
        d.run(scene);
        d.step(2);
        engine::GLSurface* s = d.surface();
        // The map covers 1280 x 384 points from its corner: probe well inside it.
        const int w = s->getDrawableWidth(), h = static_cast<int>(s->getDrawableHeight() * 0.5f);
        std::vector<uint8_t> shot = s->readPixels(0, 0, w, h);
        int reddish = 0, firstX = -1, firstY = -1;
        for (int y = 8; y < h - 8; ++y)
            for (int x = 8; x < w - 8; ++x) {
                const uint8_t* p = &shot[static_cast<size_t>((y * w + x) * 4)];
                if (p[0] > 16) {
                    if (!reddish) firstX = x, firstY = y;
                    ++reddish;
                }
            }
        EXPECT_EQ(reddish, 0) << "first at pixel " << firstX << "," << firstY;
    }
}
