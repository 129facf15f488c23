// What a designer's map shows as Tiled shows it, probed on screen: a tileset picture's
// transparent colour ("trans") is not drawn, and a tile object shows its tile with its bottom-left
// corner on the object's position, at the object's size.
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

TEST(MapPictures, TransparentColourIsKeyedOutAndTileObjectsShowTheirTile) {
    testsupport::TempDir dir;
    // Two 32-pixel tiles: magenta (the transparent colour), then blue.
    std::vector<uint8_t> px(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * 64 + x) * 4)];
            const bool magenta = x < 32;
            p[0] = magenta ? 255 : 0, p[1] = 0, p[2] = 255, p[3] = 255;
        }
    engine::Image sheet;
    ASSERT_TRUE(sheet.initWithRawData(px.data(), 64, 32, false));
    ASSERT_TRUE(sheet.saveToFile(dir / "keyed.png"));
    // A 4 x 2 map: its top row all magenta tiles; a blue tile object standing on the floor at
    // x 64, stretched to 64 x 32.
    const std::string tmx =
        "<map orientation=\"orthogonal\" width=\"4\" height=\"2\" tilewidth=\"32\" tileheight=\"32\">"
        "<tileset firstgid=\"1\" name=\"k\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"2\" columns=\"2\">"
        "<image source=\"keyed.png\" width=\"64\" height=\"32\" trans=\"ff00ff\"/></tileset>"
        "<layer name=\"map\" width=\"4\" height=\"2\"><data encoding=\"csv\">1,1,1,1,0,0,0,0</data></layer>"
        "<objectgroup name=\"things\"><object id=\"1\" name=\"box\" gid=\"2\" x=\"64\" y=\"64\" width=\"64\" "
        "height=\"32\"/>"
        "</objectgroup></map>";
    GameDriver::Options o;
    o.offscreenGL = true;
    o.frame = engine::Size(1136, 640);
    o.design = engine::Size(1136, 640);
    o.policy = engine::ResolutionPolicy::FIXED_HEIGHT;
    GameDriver d(o);
    ASSERT_NE(d.surface(), nullptr);
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(tmx, dir.path());
    ASSERT_NE(map, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(map);
    d.run(scene);
    d.step(2);
    engine::GLSurface* s = d.surface();
    const int w = s->getDrawableWidth();
    const int h = s->getDrawableHeight();
    std::vector<uint8_t> shot = s->readPixels(0, 0, w, h);
    auto at = [&](int x, int y) {  // y up from the bottom of the screen, as the map's (rows come top first)
        const uint8_t* p = &shot[static_cast<size_t>(((h - 1 - y) * w + x) * 4)];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(16, 48), (std::vector<int>{0, 0, 0})) << "the magenta tile shows";
    EXPECT_EQ(at(80, 16), (std::vector<int>{0, 0, 255})) << "no blue tile object at its place";
    EXPECT_EQ(at(120, 16), (std::vector<int>{0, 0, 255})) << "the tile object is not stretched to its width";
    EXPECT_EQ(at(140, 16), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(at(80, 40), (std::vector<int>{0, 0, 0})) << "the tile object reaches above its height";
    EXPECT_EQ(at(40, 16), (std::vector<int>{0, 0, 0}));
}
