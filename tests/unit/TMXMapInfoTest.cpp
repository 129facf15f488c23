#include <gtest/gtest.h>

#include <string>

#include "engine/tilemap/TMXMapInfo.h"

using namespace engine;

namespace {

const std::string kDir = std::string(IRONLEAP_TEST_DATA) + "/tilemap/";

const TMXLayerInfo* layer(const TMXMapInfo& m, const std::string& name) {
    for (const auto& l : m.getLayers())
        if (l.name == name) return &l;
    return nullptr;
}

uint32_t gidAt(const TMXLayerInfo& l, int col, int row) { return l.tiles[static_cast<size_t>(row * l.width + col)]; }

// A one-layer 2 x 1 map around the given <data> element.
std::string mapWith(const std::string& data, const std::string& extra = "") {
    return "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">" + extra +
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" columns=\"2\"/>"
           "<layer name=\"l\" width=\"2\" height=\"1\">" + data + "</layer></map>";
}

}  // namespace

TEST(TMXMapInfo, ReadsTilesetsLayersAndFlags) {
    TMXMapInfo m;
    ASSERT_TRUE(m.initWithTMXFile(kDir + "small.tmx")) << m.getError();
    EXPECT_EQ(m.getMapSize(), Size(4, 2));
    EXPECT_EQ(m.getTileSize(), Size(32, 32));
    EXPECT_EQ(m.getProperties().at("music").asString(), "c1.mp3");

    ASSERT_EQ(m.getTilesets().size(), 2u);
    const TMXTilesetInfo& ground = m.getTilesets()[0];
    // Local tile 5 = column 1, row 1 with a 1 px margin and 2 px spacing.
    EXPECT_EQ(ground.getRectForGID(6), Rect(1 + 34, 1 + 34, 32, 32));
    EXPECT_EQ(ground.imageSource, kDir + "ground.png");
    // The external tileset's image is relative to the .tsx file.
    const TMXTilesetInfo& props = m.getTilesets()[1];
    EXPECT_EQ(props.name, "props");
    EXPECT_EQ(props.imageSource, kDir + "art/props.png");
    EXPECT_EQ(props.tileSize, Size(32, 64));
    EXPECT_EQ(m.getTilesetForGID(17), &props);
    EXPECT_EQ(m.getTilesetForGID(16), &ground);

    const TMXLayerInfo* g = layer(m, "ground");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(gidAt(*g, 2, 0), 17u);  // first gid of the second tileset
    EXPECT_EQ(gidAt(*g, 0, 1), 3u);
    // 2147483651 = horizontal flip + gid 3: the flags are kept for drawing, masked for lookups.
    EXPECT_EQ(gidAt(*g, 2, 1), kTileFlippedHorizontally | 3u);
    EXPECT_EQ(gidAt(*g, 2, 1) & kTileGIDMask, 3u);
    ASSERT_NE(m.getTileProperties(gidAt(*g, 2, 1)), nullptr);
    EXPECT_TRUE(m.getTileProperties(3)->at("solid").asBool());
    EXPECT_EQ(m.getTileProperties(18)->at("hp").asInt(), 3);
    EXPECT_EQ(m.getTileProperties(18)->at("type").asString(), "crate");
    EXPECT_EQ(m.getTileProperties(17), nullptr);
}

TEST(TMXMapInfo, CompressedLayersAndLayerAttributes) {
    TMXMapInfo m;
    ASSERT_TRUE(m.initWithTMXFile(kDir + "small.tmx")) << m.getError();
    const TMXLayerInfo* deco = layer(m, "deco");  // base64 + gzip
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->tiles, (std::vector<uint32_t>{1, 0, 0, 2, 0, 18, 0, 0}));
    EXPECT_EQ(deco->opacity, 128);
    EXPECT_EQ(deco->offset, Vec2(4, 2));  // written y down
    const TMXLayerInfo* hidden = layer(m, "hidden");  // base64 + zlib
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->tiles, (std::vector<uint32_t>{0, 5, 5, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(hidden->visible);
}

TEST(TMXMapInfo, ObjectsAreInMapSpaceWithTheirProperties) {
    TMXMapInfo m;
    ASSERT_TRUE(m.initWithTMXFile(kDir + "small.tmx")) << m.getError();
    ASSERT_EQ(m.getObjectGroups().size(), 1u);
    const TMXObjectGroup& g = m.getObjectGroups()[0];
    EXPECT_EQ(g.getGroupName(), "spawns");
    ASSERT_EQ(g.getObjects().size(), 2u);

    // Map height 64: a rectangle at y = 20 (top, y down) of height 24 spans y up 20..44.
    ValueMap start = g.getObject("start");
    EXPECT_FLOAT_EQ(start.at("x").asFloat(), 40);
    EXPECT_FLOAT_EQ(start.at("y").asFloat(), 20);
    EXPECT_FLOAT_EQ(start.at("width").asFloat(), 16);
    EXPECT_FLOAT_EQ(start.at("height").asFloat(), 24);
    EXPECT_EQ(start.at("type").asString(), "player");
    EXPECT_EQ(start.at("hp").getType(), Value::Type::INTEGER);
    EXPECT_EQ(start.at("hp").asInt(), 5);
    EXPECT_EQ(start.at("EP").asString(), "10 3");

    // A tile object's (x, y) is its bottom-left corner already.
    const ValueMap& tile = g.getObjects()[1].asValueMap();
    EXPECT_FLOAT_EQ(tile.at("y").asFloat(), 0);
    EXPECT_EQ(tile.at("gid").asInt(), 17);
    EXPECT_TRUE(g.getObject("nobody").empty());
}

TEST(TMXMapInfo, EncodingsAgree) {
    // The same two cells, 7 and (vertical flip | 2), in every encoding.
    struct Case { const char* name; std::string data; } cases[] = {
        {"csv", "<data encoding=\"csv\">\n7,\n1073741826\n</data>"},
        {"xml", "<data><tile gid=\"7\"/><tile gid=\"1073741826\"/></data>"},
        {"base64", "<data encoding=\"base64\">\n   BwAAAAIAAEA=\n  </data>"},
        {"zlib", "<data encoding=\"base64\" compression=\"zlib\">eJxjZ2BgYGJgcAAAAIgASg==</data>"},
        {"gzip", "<data encoding=\"base64\" compression=\"gzip\">H4sIAAAAAAACA2NnYGBgYmBwAABrXzKzCAAAAA==</data>"},
        {"zstd", "<data encoding=\"base64\" compression=\"zstd\">KLUv/SQIQQAABwAAAAIAAECdCC+f</data>"},
    };
    for (const auto& c : cases) {
        TMXMapInfo m;
        ASSERT_TRUE(m.initWithXML(mapWith(c.data), "", c.name)) << c.name << ": " << m.getError();
        EXPECT_EQ(m.getLayers()[0].tiles, (std::vector<uint32_t>{7, kTileFlippedVertically | 2u})) << c.name;
    }
}

TEST(TMXMapInfo, BadInputFailsWithAMessageNamingThePlace) {
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "<x>";
    for (int i = 0; i < 40; ++i) deep += "</x>";
    struct Case { std::string xml; const char* expect; } cases[] = {
        {mapWith("<data encoding=\"csv\">1,2,3</data>"), "more csv values than width x height"},
        {mapWith("<data encoding=\"csv\">1</data>"), "1 csv values, expected 2"},
        {mapWith("<data encoding=\"csv\">1,x</data>"), "bad csv value"},
        {mapWith("<data encoding=\"csv\">1,99999999999</data>"), "bad csv value"},
        {mapWith("<data encoding=\"base64\">BwAAAA==</data>"), "expected width x height x 4 = 8"},
        {mapWith("<data encoding=\"base64\">B*AAAA==</data>"), "bad base64"},
        {mapWith("<data encoding=\"base64\" compression=\"zlib\">eJxjZ2BgYGJgcA</data>"), "corrupt or truncated"},
        // A zlib stream of 12 bytes where 8 are expected.
        {mapWith("<data encoding=\"base64\" compression=\"zlib\">eJxjZ2BgYGJgcABSDAABsABK</data>"), "longer"},
        {mapWith("<data encoding=\"base64\" compression=\"lzma\">AAAA</data>"), "unknown compression"},
        {mapWith("<data encoding=\"hex\">00</data>"), "unknown encoding"},
        {mapWith("<data encoding=\"csv\">1,2</data>", deep), "nested too deeply"},
        {"<map orientation=\"isometric\" width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"/>", "isometric"},
        {"<map width=\"-2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"/>", "bad width/height"},
        {"<map width=\"100000\" height=\"100000\" tilewidth=\"32\" tileheight=\"32\"/>", "bad width/height"},
        {"<map width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"><layer name=\"l\"/></map>", "<layer name=\"l\">: no <data>"},
        {"<map width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"><tileset firstgid=\"1\" source=\"nope.tsx\"/></map>",
         "cannot read tileset \"nope.tsx\""},
        {"<map><layer>", "line 1"},
        {"<nomap/>", "no <map>"},
    };
    for (const auto& c : cases) {
        TMXMapInfo m;
        EXPECT_FALSE(m.initWithXML(c.xml, "/nonexistent", "bad.tmx")) << c.expect;
        EXPECT_NE(m.getError().find(c.expect), std::string::npos) << m.getError();
        EXPECT_EQ(m.getError().rfind("bad.tmx: ", 0), 0u) << m.getError();
        EXPECT_TRUE(m.getLayers().empty());
    }
}
