/*
 * Loads tile maps through TMXMapInfo from data files and from strings, then checks the layers,
 * tilesets, objects, warnings and errors it exposes. Small inline maps isolate a single encoding
 * or fault, while the files under kDir exercise features that need other files beside them. A
 * failed load returns false with a message in getError(); a map that loads but has parts that
 * cannot be shown lists them in getWarnings(). The results are read through references into the
 * map object, so that object has to outlive them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/resource/FileUtils.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

// The directory comes from a macro set by the build and ends in a slash, so file names can be
// appended directly.
const std::string kDir = std::string(IRONLEAP_TEST_DATA) + "/tilemap/";

// Returns the first layer of that name, or null, so callers ASSERT before using it. The pointer
// leads into the map's own list and is good only while the map lives and is not loaded again.
const TMXLayerInfo* layer(const TMXMapInfo& m, const std::string& name) {
    for (const auto& l : m.getLayers())
        if (l.name == name) return &l;
    return nullptr;
}

// Cells are stored row by row: in a layer 4 wide, column 2 of row 1 is index 1 * 4 + 2 = 6. There
// is no range check, so the caller must stay inside the layer.
uint32_t gidAt(const TMXLayerInfo& l, int col, int row) { return l.tiles[static_cast<size_t>(row * l.width + col)]; }

// A one-layer 2 x 1 map around the given <data> element.
std::string mapWith(const std::string& data, const std::string& extra = "") {
    // The extra text lands before the tileset, directly inside the map element, and the data
    // element is passed whole so that a case can choose its own encoding attributes.
    return "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">" + extra +
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" columns=\"2\"/>"
           "<layer name=\"l\" width=\"2\" height=\"1\">" +
           data + "</layer></map>";
}

}  // namespace

TEST(TMXMapInfo, ReadsTilesetsLayersAndFlags) {
    TMXMapInfo m;
    ASSERT_TRUE(m.initWithTMXFile(kDir + "small.tmx")) << m.getError();
    EXPECT_EQ(m.getMapSize(), Size(4, 2));
    EXPECT_EQ(m.getTileSize(), Size(32, 32));
    EXPECT_EQ(m.getProperties().at("music").asString(), "c1.mp3");

    ASSERT_EQ(m.getTilesets().size(), 2u);
    // Gid 6 is local tile 5 because this tileset's first gid is 1; one step from tile to tile is
    // 32 + 2 = 34 px.
    const TMXTilesetInfo& ground = m.getTilesets()[0];
    // Local tile 5 = column 1, row 1 with a 1 px margin and 2 px spacing.
    EXPECT_EQ(ground.getRectForGID(6), Rect(1 + 34, 1 + 34, 32, 32));
    EXPECT_EQ(ground.imageSource, kDir + "ground.png");
    // The external tileset's image is relative to the .tsx file.
    const TMXTilesetInfo& props = m.getTilesets()[1];
    EXPECT_EQ(props.name, "props");
    EXPECT_EQ(props.imageSource, kDir + "art/props.png");
    // The tile size belongs to the tileset and may differ from the map's 32 x 32.
    EXPECT_EQ(props.tileSize, Size(32, 64));
    // These two gids lie on either side of the boundary: 17 is the first one of the second
    // tileset, 16 still belongs to the first.
    EXPECT_EQ(m.getTilesetForGID(17), &props);
    EXPECT_EQ(m.getTilesetForGID(16), &ground);

    const TMXLayerInfo* g = layer(m, "ground");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(gidAt(*g, 2, 0), 17u);  // first gid of the second tileset
    EXPECT_EQ(gidAt(*g, 0, 1), 3u);
    // 2147483651 = horizontal flip + gid 3: the flags are kept for drawing, masked for lookups.
    EXPECT_EQ(gidAt(*g, 2, 1), kTileFlippedHorizontally | 3u);
    EXPECT_EQ(gidAt(*g, 2, 1) & kTileGIDMask, 3u);
    // The lookup is given the gid with its flip bit still set and must mask it itself; gid 3 on
    // the next line is the same tile.
    ASSERT_NE(m.getTileProperties(gidAt(*g, 2, 1)), nullptr);
    EXPECT_TRUE(m.getTileProperties(3)->at("solid").asBool());
    EXPECT_EQ(m.getTileProperties(18)->at("hp").asInt(), 3);
    // The tile's type is found in the same map as its custom properties, under the key "type".
    EXPECT_EQ(m.getTileProperties(18)->at("type").asString(), "crate");
    // Gid 17 is a valid tile without properties, and that gives null, not an empty map, so callers
    // have to test the pointer.
    EXPECT_EQ(m.getTileProperties(17), nullptr);
}

TEST(TMXMapInfo, CompressedLayersAndLayerAttributes) {
    TMXMapInfo m;
    ASSERT_TRUE(m.initWithTMXFile(kDir + "small.tmx")) << m.getError();
    const TMXLayerInfo* deco = layer(m, "deco");  // base64 + gzip
    ASSERT_NE(deco, nullptr);
    // Layers are 4 wide, so the 18 at index 5 is column 1 of row 1. Empty cells stay in the list
    // as 0.
    EXPECT_EQ(deco->tiles, (std::vector<uint32_t>{1, 0, 0, 2, 0, 18, 0, 0}));
    // Opacity is held on a scale of 0 to 255, where TMX writes a fraction from 0 to 1; 128 is
    // about one half.
    EXPECT_EQ(deco->opacity, 128);
    EXPECT_EQ(deco->offset, Vec2(4, 2));              // written y down
    const TMXLayerInfo* hidden = layer(m, "hidden");  // base64 + zlib
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->tiles, (std::vector<uint32_t>{0, 5, 5, 0, 0, 0, 0, 0}));
    // An invisible layer is still decoded in full, as the tiles above show, and only marked as
    // hidden.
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
    // 64 - 20 - 24 = 20: the stored y is the lower edge of the rectangle, measured up from the
    // bottom of the map.
    EXPECT_FLOAT_EQ(start.at("y").asFloat(), 20);
    EXPECT_FLOAT_EQ(start.at("width").asFloat(), 16);
    EXPECT_FLOAT_EQ(start.at("height").asFloat(), 24);
    EXPECT_EQ(start.at("type").asString(), "player");
    // A property keeps the type declared for it, so hp is a real integer and not text that happens
    // to convert to 5.
    EXPECT_EQ(start.at("hp").getType(), Value::Type::INTEGER);
    EXPECT_EQ(start.at("hp").asInt(), 5);
    EXPECT_EQ(start.at("EP").asString(), "10 3");

    // A tile object's (x, y) is its bottom-left corner already.
    const ValueMap& tile = g.getObjects()[1].asValueMap();
    // No height is subtracted here, unlike for the rectangle above; 0 puts the tile on the bottom
    // edge of the map.
    EXPECT_FLOAT_EQ(tile.at("y").asFloat(), 0);
    EXPECT_EQ(tile.at("gid").asInt(), 17);
    // An unknown name gives an empty map, so callers can test empty() and need no null check.
    EXPECT_TRUE(g.getObject("nobody").empty());
}

TEST(TMXMapInfo, EncodingsAgree) {
    // The same two cells, 7 and (vertical flip | 2), in every encoding.
    struct Case {
        // The name labels failures and is also passed as the file name that the reader puts in
        // front of its messages.
        const char* name;
        // 1073741826 is 0x40000000 + 2, the vertical flip bit with gid 2. The csv and plain base64
        // forms also contain line breaks and spaces, which must be ignored.
        std::string data;
    } cases[] = {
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
        // Two cells of four bytes each make 8 bytes of data once decoded, whichever compression
        // was used.
        EXPECT_EQ(m.getLayers()[0].tiles, (std::vector<uint32_t>{7, kTileFlippedVertically | 2u})) << c.name;
    }
}

TEST(TMXMapInfo, BadInputFailsWithAMessageNamingThePlace) {
    // Forty elements inside one another, with matching end tags, so the XML is well formed and the
    // depth alone can make it fail.
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "<x>";
    for (int i = 0; i < 40; ++i) deep += "</x>";
    struct Case {
        // Each text has one fault, paired with the part of the message that identifies it. The
        // number 99999999999 is made of digits but exceeds 4294967295, the largest 32-bit value,
        // so it must be refused and not wrapped around.
        std::string xml;
        const char* expect;
    } cases[] = {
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
        {"<map width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"><layer name=\"l\"/></map>",
         "<layer name=\"l\">: no <data>"},
        {"<map width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"><tileset firstgid=\"1\" "
         "source=\"nope.tsx\"/></map>",
         "cannot read tileset \"nope.tsx\""},
        {"<map><layer>", "line 1"},
        {"<nomap/>", "no <map>"},
    };
    for (const auto& c : cases) {
        TMXMapInfo m;
        // The base directory does not exist, so the case with an external tileset cannot find a
        // file by accident.
        EXPECT_FALSE(m.initWithXML(c.xml, "/nonexistent", "bad.tmx")) << c.expect;
        EXPECT_NE(m.getError().find(c.expect), std::string::npos) << m.getError();
        // A match searched from position 0 and found at 0 means that the message starts with the
        // file name.
        EXPECT_EQ(m.getError().rfind("bad.tmx: ", 0), 0u) << m.getError();
        // A failed load exposes no layers, including those from cases where the fault lies inside
        // a layer.
        EXPECT_TRUE(m.getLayers().empty());
    }
}

// Templates (the object's own values win), image collections, image layers, text, capsules, list
// and class properties, on a hand-written map.
TEST(TMXMapInfo, TemplatesCollectionsImageLayersTextAndListProperties) {
    TMXMapInfo m;
    ASSERT_TRUE(m.initWithTMXFile(kDir + "features.tmx")) << m.getError();
    // Text objects are read but not drawn, and said so once.
    ASSERT_EQ(m.getWarnings().size(), 1u);
    // The warning identifies the object by its id and says what becomes of the text, which the
    // sign object below confirms.
    EXPECT_EQ(m.getWarnings()[0], "<object id=\"3\">: text objects are not drawn (the text is kept as \"text\")");
    ASSERT_EQ(m.getTilesets().size(), 1u);
    const TMXTilesetInfo& ts = m.getTilesets()[0];
    // In an image collection each tile has its own picture instead of a cell in a shared grid, so
    // sizes may differ between tiles.
    ASSERT_TRUE(ts.isImageCollection());
    const TMXTileImage* sub = ts.getTileImage(2);
    ASSERT_NE(sub, nullptr);
    // This tile uses only a part of its picture, starting 64 px down, while tile 1 starts at the
    // origin.
    EXPECT_EQ(sub->rect, Rect(0, 64, 32, 64));
    EXPECT_EQ(ts.getTileImage(1)->rect, Rect(0, 0, 64, 128));
    // The argument is a gid; the tileset holds just two tiles, so 3 is past its end and yields
    // null.
    EXPECT_EQ(ts.getTileImage(3), nullptr);

    ASSERT_EQ(m.getImageLayers().size(), 1u);
    const TMXImageLayerInfo& sky = m.getImageLayers()[0];
    EXPECT_EQ(sky.name, "sky");
    EXPECT_EQ(sky.offset, Vec2(8, -4));
    EXPECT_EQ(sky.opacity, 128);
    // This counts the tile layers beneath the image layer, so 0 places it behind them all when
    // drawing.
    EXPECT_EQ(sky.tileLayersBelow, 0);
    // Only a part of the path is compared, because the directory in front of it depends on where
    // the test data lies.
    EXPECT_NE(sky.source.find("ground.png"), std::string::npos);

    const TMXObjectGroup& g = m.getObjectGroups()[0];
    // The crate takes its size and hp of 3 from the template, while big overrides them with 64 x
    // 64 and 9. Both inherit the type, the gid and the solid flag, which shows that the merge
    // works value by value.
    struct Want {
        const char* name;
        float x, y, w, h;
        int gid, hp;
    } templated[] = {{"crate", 10, 0, 32, 64, 2, 3}, {"big", 50, 0, 64, 64, 2, 9}};
    for (const Want& w : templated) {
        SCOPED_TRACE(w.name);
        ValueMap o = g.getObject(w.name);
        ASSERT_FALSE(o.empty());
        EXPECT_EQ(o.at("type").asString(), "box");
        EXPECT_EQ(o.at("gid").asInt(), w.gid);
        EXPECT_FLOAT_EQ(o.at("x").asFloat(), w.x);
        EXPECT_FLOAT_EQ(o.at("y").asFloat(), w.y);
        EXPECT_FLOAT_EQ(o.at("width").asFloat(), w.w);
        EXPECT_FLOAT_EQ(o.at("height").asFloat(), w.h);
        EXPECT_EQ(o.at("hp").asInt(), w.hp);
        EXPECT_TRUE(o.at("solid").asBool());
    }
    ValueMap sign = g.getObject("sign");
    // An ampersand has to be escaped in XML, so finding it plain shows that the text was
    // unescaped.
    EXPECT_EQ(sign.at("text").asString(), "Hello & welcome");
    EXPECT_EQ(sign.at("textStyle").asValueMap().at("halign").asString(), "center");
    EXPECT_TRUE(g.getObject("pill").at("capsule").asBool());
    // The object is kept in a local variable because drops refers into it; a reference into a
    // temporary would dangle.
    ValueMap loot = g.getObject("loot");
    const ValueVector& drops = loot.at("drops").asValueVector();
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_EQ(drops[0].asString(), "coin");
    // The elements of a list keep their own types: here a string, an integer and a class value
    // holding further members.
    EXPECT_EQ(drops[1].getType(), Value::Type::INTEGER);
    EXPECT_EQ(drops[1].asInt(), 3);
    EXPECT_EQ(drops[2].asValueMap().at("color").asString(), "#ff00ff00");
    EXPECT_EQ(loot.at("spawn").asValueMap().at("count").asInt(), 2);
}

// What cannot show is named once per feature, and the map still loads.
TEST(TMXMapInfo, UnsupportedAndMissingPartsWarnOnce) {
    // The animations and the tint colours each occur twice, so the second occurrence must stay
    // silent. The parallax factor, the lost image and the lost template occur once.
    const std::string map =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
        "<tileset firstgid=\"1\" name=\"gone\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"2\" columns=\"2\">"
        "<image source=\"nowhere.png\" width=\"64\" height=\"32\"/>"
        "<tile id=\"0\"><animation><frame tileid=\"0\" duration=\"100\"/><frame tileid=\"1\" "
        "duration=\"100\"/></animation></tile>"
        "<tile id=\"1\"><animation><frame tileid=\"1\" duration=\"100\"/></animation></tile></tileset>"
        "<layer name=\"a\" width=\"2\" height=\"1\" tintcolor=\"#ff0000\"><data encoding=\"csv\">1,2</data></layer>"
        "<layer name=\"b\" width=\"2\" height=\"1\" tintcolor=\"#00ff00\" parallaxx=\"0.5\"><data "
        "encoding=\"csv\">1,2</data></layer>"
        "<objectgroup name=\"o\"><object id=\"7\" template=\"missing.tx\" x=\"1\" y=\"2\"/></objectgroup></map>";
    TMXMapInfo m;
    // Missing pictures and templates do not make the load fail; they end up among the warnings.
    ASSERT_TRUE(m.initWithXML(map, kDir, "w.tmx")) << m.getError();
    // Five entries for seven troubles: tile 1's animation and layer b's tint are repeats of
    // features already reported.
    const std::vector<std::string> want = {
        "<tileset name=\"gone\">: image \"nowhere.png\" not found",
        "<tileset name=\"gone\">: tile 0: tile animations are not played",
        "<layer name=\"a\">: tint colours are not drawn",
        "<layer name=\"b\">: parallax factors are not applied",
        "<object id=\"7\">: template \"missing.tx\" cannot be read",
    };
    ASSERT_EQ(m.getWarnings().size(), want.size());
    // Entries are compared by index, so the warnings must also come in the order in which the map
    // mentions the features.
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NE(m.getWarnings()[i].find(want[i]), std::string::npos) << m.getWarnings()[i];
    // An object whose template cannot be read is kept with the values it states itself.
    EXPECT_EQ(m.getObjectGroups()[0].getObjects()[0].asValueMap().at("x").asFloat(), 1);
}

// The editor's own example maps, when Debian's "tiled" package is installed (Debian keeps some of
// them gzipped: those are unpacked into a temporary copy first).
TEST(TMXMapInfo, TiledExampleMapsLoadWithTemplatesAndImageCollections) {
    // Debian's tiled package puts them here; IRONLEAP_TILED_EXAMPLES names another copy (the
    // package unpacked with dpkg-deb -x, say).
    const char* given = std::getenv("IRONLEAP_TILED_EXAMPLES");
    // An empty variable counts as unset and falls back to the packaged path.
    const std::filesystem::path examples = given && *given ? given : "/usr/share/doc/tiled/examples";
    if (!std::filesystem::exists(examples))
        GTEST_SKIP() << "the tiled package is not installed (no " << examples << ")";
    // The process id in the name keeps test programs that run at the same time out of each other's
    // copies.
    const auto copy =
        std::filesystem::temp_directory_path() / ("ironleap_tiled_examples_" + std::to_string(::getpid()));
    // A directory left by an earlier process with the same id is removed first, or its files would
    // mix with the new copy.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(examples, copy, std::filesystem::copy_options::recursive);
    // The files are unpacked in place, each losing its .gz ending, so the extension test below
    // sees the real type. Quotes protect a path with spaces, and an unsuccessful command stops the
    // test here.
    ASSERT_EQ(std::system(("find '" + copy.string() + "' -name '*.gz' -exec gzip -dfq {} +").c_str()), 0);
    // The examples share pictures across their folders ("../sewer_tileset.png"), as the maps of a
    // Tiled project do: the folder of examples.tiled-project is their root.
    size_t maps = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(copy)) {
        const std::string ext = e.path().extension().string(), path = e.path().string();
        if (ext != ".tmx" && ext != ".tsx" && ext != ".tx" && ext != ".json") continue;
        SCOPED_TRACE(path);
        // The project root is state shared through the FileUtils singleton, so it is set again for
        // each file before loading.
        engine::FileUtils::getInstance()->useProjectRootFor(path);
        // A new object for each file keeps the result of one load from showing up in the next.
        TMXMapInfo m;
        // The extension picks the loader, since maps, tilesets and templates have different root
        // elements. Files ending in .json are taken to be maps.
        bool ok = ext == ".tmx" || ext == ".json" ? m.initWithTMXFile(path)
                  : ext == ".tsx"                 ? m.initWithTSXFile(path)
                                                  : m.initWithTemplateFile(path);
        // Only orthogonal maps are played; the others must say so.
        if (!ok) {
            // An unsupported orientation is the only accepted reason to fail; a file that fails
            // for another reason is reported.
            EXPECT_NE(m.getError().find("is not supported (only orthogonal)"), std::string::npos) << m.getError();
        }
        // The bool adds 1 for a load that worked. Tilesets and templates count here as well as
        // maps.
        maps += ok;
    }
    // A lower bound guards against a run that finds hardly any files, and still lets a larger set
    // of examples pass.
    EXPECT_GE(maps, 24u);

    // sticker-knight: nine objects that store only a template and a position.
    TMXMapInfo m;
    ASSERT_TRUE(m.initWithTMXFile((copy / "sticker-knight/map/sandbox.tmx").string())) << m.getError();
    ASSERT_FALSE(m.getTilesets().empty());
    const TMXTilesetInfo& objs = m.getTilesets()[0];
    EXPECT_TRUE(objs.isImageCollection());
    // The number of objects reached is checked at the end, because a loop that matched no ids
    // would otherwise pass without testing anything.
    int templated = 0;
    for (const auto& g : m.getObjectGroups())
        for (const auto& v : g.getObjects()) {
            const ValueMap& o = v.asValueMap();
            const int id = o.at("id").asInt();
            // The ids are 58, 111 and 182, then 190 to 192 and 200 to 202: three and three and
            // three, the nine objects counted below.
            if (id != 58 && id != 111 && id != 182 && !(id >= 190 && id <= 192) && !(id >= 200 && id <= 202)) continue;
            SCOPED_TRACE(id);
            ++templated;
            // These objects store no gid of their own, so its presence shows that the template was
            // applied.
            ASSERT_TRUE(o.count("gid"));
            const TMXTileImage* img = objs.getTileImage(static_cast<uint32_t>(o.at("gid").asInt()));
            ASSERT_NE(img, nullptr);
            std::string want = id == 58 ? "hero" : id < 190 ? "block" : "coin";
            // The hero and the blocks are recognised by name, the coins by type. Id 111 is below
            // 190 and not 58, so its name must be "block".
            EXPECT_EQ(id < 190 ? o.at("name").asString() : o.at("type").asString(), want);
            // The size is not stored with the object either, so a positive value has to come from
            // what the template supplies.
            EXPECT_GT(o.at("width").asFloat(), 0);
            EXPECT_GT(o.at("height").asFloat(), 0);
        }
    EXPECT_EQ(templated, 9);
    // Later tests must resolve their paths without this project's root.
    engine::FileUtils::getInstance()->clearProjectRoot();
    std::filesystem::remove_all(copy);
}

// Tiled's JSON forms of the hand-written map, its tileset and its template read to the very same
// layers, tilesets, image layers and objects (templates, text, capsules, list and class
// properties) as the XML ones.
TEST(TMXMapInfo, JsonFormsReadLikeTheirXml) {
    TMXMapInfo xml, json;
    ASSERT_TRUE(xml.initWithTMXFile(kDir + "features.tmx")) << xml.getError();
    ASSERT_TRUE(json.initWithTMXFile(kDir + "features.tmj")) << json.getError();
    // The warnings have to match word for word, so both readers report the same feature for the
    // same object id.
    EXPECT_EQ(json.getWarnings(), xml.getWarnings());
    EXPECT_EQ(json.getMapSize(), xml.getMapSize());
    ASSERT_EQ(json.getLayers().size(), xml.getLayers().size());
    for (size_t i = 0; i < xml.getLayers().size(); ++i) {
        EXPECT_EQ(json.getLayers()[i].name, xml.getLayers()[i].name);
        EXPECT_EQ(json.getLayers()[i].tiles, xml.getLayers()[i].tiles);
    }
    ASSERT_EQ(json.getTilesets().size(), 1u);
    EXPECT_EQ(json.getTilesets()[0].getTileImage(2)->rect, xml.getTilesets()[0].getTileImage(2)->rect);
    ASSERT_EQ(json.getImageLayers().size(), 1u);
    EXPECT_EQ(json.getImageLayers()[0].offset, xml.getImageLayers()[0].offset);
    EXPECT_EQ(json.getImageLayers()[0].opacity, xml.getImageLayers()[0].opacity);
    ASSERT_EQ(json.getObjectGroups().size(), 1u);
    const ValueVector& a = xml.getObjectGroups()[0].getObjects();
    const ValueVector& b = json.getObjectGroups()[0].getObjects();
    ASSERT_EQ(a.size(), b.size());
    // Objects are paired by position, which also requires both forms to keep the same order.
    for (size_t i = 0; i < a.size(); ++i) {
        const ValueMap& x = a[i].asValueMap();
        const ValueMap& y = b[i].asValueMap();
        // An object without a name is identified in failure messages by its index.
        SCOPED_TRACE(x.count("name") ? x.at("name").asString() : std::to_string(i));
        // This loop finds values that are missing or different in the JSON form; the loop after it
        // finds keys that only the JSON form has.
        for (const auto& [key, value] : x) {
            ASSERT_TRUE(y.count(key)) << key;
            EXPECT_TRUE(y.at(key) == value) << key;
        }
        for (const auto& kv : y) EXPECT_TRUE(x.count(kv.first)) << kv.first;
    }
    // The tileset and the template on their own.
    TMXMapInfo tsj, tj;
    // A tileset loaded on its own is reached through the same list as a map's tilesets, at index
    // 0.
    ASSERT_TRUE(tsj.initWithTSXFile(kDir + "things.tsj")) << tsj.getError();
    EXPECT_EQ(tsj.getTilesets()[0].tileCount, 2);
    // A tileset written before Tiled 1.2 keeps its tiles' properties and their types apart.
    TMXMapInfo old;
    ASSERT_TRUE(old.initWithTSXFile(kDir + "things-old.json")) << old.getError();
    // Adding 1 to the first gid addresses local tile 1 without assuming which gid the reader gives
    // to a lone tileset.
    const ValueMap* props = old.getTileProperties(old.getTilesets()[0].firstGid + 1);
    ASSERT_TRUE(props);
    EXPECT_TRUE(props->at("solid").asBool());
    // Since the types stand apart from the values in the old layout, reading a bool, a number and
    // a string shows that the two were joined again.
    EXPECT_EQ(props->at("hp").asInt(), 3);
    EXPECT_EQ(props->at("kind").asString(), "stone");
    // A template on its own appears as one object in the first object group, so its values are
    // read like those of any map object.
    ASSERT_TRUE(tj.initWithTemplateFile(kDir + "crate.tj")) << tj.getError();
    EXPECT_EQ(tj.getObjectGroups()[0].getObjects()[0].asValueMap().at("hp").asInt(), 3);
    // Broken JSON names its line and column; a skeleton is no map.
    TMXMapInfo bad;
    // Empty input must be refused; the same object is then loaded twice more, and each message
    // checked belongs to the latest attempt.
    EXPECT_FALSE(bad.initWithXML("", "", "x"));
    testsupport::TempDir tmp;
    testsupport::writeFile(tmp / "broken.tmj", "{\"type\":\"map\",\n\"width\" 4}");
    EXPECT_FALSE(bad.initWithTMXFile(tmp / "broken.tmj"));
    EXPECT_NE(bad.getError().find("line 2"), std::string::npos) << bad.getError();
    // This is valid JSON, and other tools use the extension too, so the content has to decide that
    // it is no map.
    testsupport::writeFile(tmp / "rig.json", "{\"skeleton\":{},\"bones\":[]}");
    EXPECT_FALSE(bad.initWithTMXFile(tmp / "rig.json"));
    EXPECT_NE(bad.getError().find("not a Tiled map"), std::string::npos) << bad.getError();
}
