// Content test over every baked map: the markers, chests, layers and type names that the map
// reader and the level scene depend on. It reads the resource tree the build just baked.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/KindTable.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRes = IRONLEAP_DEFAULT_RES_DIR;

// One parsed .tmx file. The name is the file name without its extension, and width and height
// count tiles, not pixels. pugi::xml_document cannot be copied, which is why the maps are held
// through unique_ptr.
struct Map {
    std::string name;
    pugi::xml_document doc;
    int width = 0, height = 0;
};

std::vector<std::unique_ptr<Map>> loadMaps() {
    std::vector<std::unique_ptr<Map>> maps;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(kRes / "maps"))
        if (e.path().extension() == ".tmx") files.push_back(e.path());
    // Directory order is unspecified; sorting gives the same order of maps, and so of failures, on
    // every machine.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        auto m = std::make_unique<Map>();
        m->name = f.stem().string();
        // A file that fails to parse is reported but still added, with width and height 0, so the
        // tests that follow see it as well.
        EXPECT_TRUE(m->doc.load_file(f.c_str())) << f;
        m->width = m->doc.child("map").attribute("width").as_int();
        m->height = m->doc.child("map").attribute("height").as_int();
        maps.push_back(std::move(m));
    }
    return maps;
}

// Reads a custom property from the object's <properties> element. A missing property, or an object
// without any properties, gives an empty string, because pugixml walks a null node as an empty
// one.
std::string prop(const pugi::xml_node& object, const char* key) {
    for (auto p : object.child("properties").children("property"))
        if (std::string(p.attribute("name").value()) == key) return p.attribute("value").value();
    return {};
}

// The type names the game resolves through "names.plist". When the data tables are baked, the
// plist is the authority; before that, the names of the table of kinds.
std::set<std::string> knownNames() {
    std::set<std::string> names;
    pugi::xml_document plist;
    if (plist.load_file((kRes / "names.plist").c_str())) {
        // Only keys two dictionaries deep are names; the keys of the outer dictionary are the
        // groups and are left out.
        for (auto key : plist.select_nodes("//dict/dict/key")) names.insert(key.node().text().get());
        if (!names.empty()) return names;
    }
    for (const KindName& k : KindTable::names()) names.insert(k.name);
    return names;
}

// The maps are parsed once for the whole suite and shared by its tests, which only read them.
// SetUpTestSuite creates them before the first test and TearDownTestSuite frees them after the
// last.
class LevelMaps : public ::testing::Test {
protected:
    static void SetUpTestSuite() { maps_ = new std::vector<std::unique_ptr<Map>>(loadMaps()); }
    static void TearDownTestSuite() {
        delete maps_;
        maps_ = nullptr;
    }
    static std::vector<std::unique_ptr<Map>>* maps_;
};
std::vector<std::unique_ptr<Map>>* LevelMaps::maps_ = nullptr;

// The achievement house is a map without the level markers, chests and mini map, so the level
// checks pass over it.
bool isHouse(const Map& m) { return m.name == "chengjiufangjian"; }

TEST_F(LevelMaps, EveryLevelHasOneStartExitRecordPointAndThreeUniquelyNamedChests) {
    ASSERT_FALSE(maps_->empty()) << "no maps baked under " << kRes;
    // Declared outside the loop: a chest name has to be unique across all levels, not just within
    // its own map.
    std::set<std::string> chestNames;
    for (auto& m : *maps_) {
        if (isHouse(*m)) continue;
        SCOPED_TRACE(m->name);
        std::map<std::string, int> count;
        for (auto o : m->doc.select_nodes("/map/objectgroup[@name='objectsGroup']/object")) {
            std::string id = prop(o.node(), "ID");
            ++count[id];
            if (id == "GoldChest") {
                std::string name = prop(o.node(), "NAME");
                EXPECT_FALSE(name.empty());
                EXPECT_TRUE(chestNames.insert(name).second) << "chest name used twice: " << name;
            }
        }
        // A marker the map lacks is created here with a count of 0 by operator[], so it fails as 0
        // against 1.
        EXPECT_EQ(count["Born"], 1);
        EXPECT_EQ(count["Pass"], 1);
        EXPECT_EQ(count["Record_Point"], 1);
        EXPECT_EQ(count["GoldChest"], 3);
        // The bounds are in tiles: at 32 pixels each, 150 to 400 tiles make a level 4800 to 12800
        // pixels wide.
        EXPECT_GE(m->width, 150);
        EXPECT_LE(m->width, 400);
        EXPECT_GE(m->height, 20);
    }
}

TEST_F(LevelMaps, EveryLevelOfTheThreeChaptersAndTheHouseIsBaked) {
    std::set<std::string> names;
    for (auto& m : *maps_) names.insert(m->name);
    // Levels per chapter, 50 in all, from "c1_level_1" to "c3_level_16". Adding a level means
    // raising its chapter's number here, as a map beyond these is not noticed by this test.
    const int levels[] = {17, 17, 16};
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int level = 1; level <= levels[chapter - 1]; ++level) {
            std::string name = "c" + std::to_string(chapter) + "_level_" + std::to_string(level);
            EXPECT_TRUE(names.count(name)) << name;
        }
    EXPECT_TRUE(names.count("chengjiufangjian"));
}

TEST_F(LevelMaps, EveryObjectNamesATypeTheGameKnows) {
    const std::set<std::string> known = knownNames();
    for (auto& m : *maps_) {
        SCOPED_TRACE(m->name);
        for (auto o : m->doc.select_nodes("/map/objectgroup/object")) {
            std::string group = o.node().parent().attribute("name").value();
            std::string id = prop(o.node(), "ID");
            if (group == "objectsGroupInHomeMap") {
                // The house reader matches "Born", and ids containing "CJ" or "decoration".
                EXPECT_TRUE(id == "Born" || id.find("CJ") != std::string::npos || id.find("decoration_") == 0) << id;
                continue;
            }
            EXPECT_TRUE(known.count(id)) << group << " object " << o.node().attribute("id").value() << ": " << id;
            // Enemies and platforms also carry an AI property, which must be a known name too;
            // without the property, the lookup is made with an empty string.
            if (group == "enemyGroup" || group == "platformGroup") {
                EXPECT_TRUE(known.count(prop(o.node(), "AI"))) << id;
            }
        }
    }
}

TEST_F(LevelMaps, EveryMapHasTheLayersAndGroupsTheReaderLooksUp) {
    for (auto& m : *maps_) {
        SCOPED_TRACE(m->name);
        auto map = m->doc.child("map");
        EXPECT_STREQ(map.attribute("orientation").value(), "orthogonal");
        EXPECT_EQ(map.attribute("tilewidth").as_int(), 32);
        EXPECT_EQ(map.attribute("tileheight").as_int(), 32);
        std::set<std::string> layers, groups;
        for (auto l : map.children("layer")) {
            layers.insert(l.attribute("name").value());
            // Each layer must be as large as the map itself, so one tile position means the same
            // place in all of them.
            EXPECT_EQ(l.attribute("width").as_int(), m->width);
            EXPECT_EQ(l.attribute("height").as_int(), m->height);
        }
        for (auto g : map.children("objectgroup")) groups.insert(g.attribute("name").value());
        for (const char* name : {"map", "midView", "forward"}) EXPECT_TRUE(layers.count(name)) << name;
        const std::vector<const char*> wanted =
            isHouse(*m) ? std::vector<const char*>{"objectsGroupInHomeMap"}
                        : std::vector<const char*>{"enemyGroup", "platformGroup", "coinGroup", "objectsGroup"};
        for (const char* name : wanted) EXPECT_TRUE(groups.count(name)) << name;
        // The hidden layer is there exactly when the level has secret passages to cover.
        bool hiddenAreas =
            !m->doc.select_nodes("//object[properties/property[@name='ID' and @value='HiddenArea']]").empty();
        // Fails both ways: secret passages without a layer to cover them, and a hidden layer with
        // no passage under it.
        EXPECT_EQ(layers.count("hidden") == 1, hiddenAreas);
    }
}

TEST_F(LevelMaps, EveryLevelHasAMiniMapAtOneSixteenthOfItsSize) {
    for (auto& m : *maps_) {
        if (isHouse(*m)) continue;
        SCOPED_TRACE(m->name);
        std::ifstream png(kRes / "minmaps" / (m->name + ".png"), std::ios::binary);
        ASSERT_TRUE(png);
        // The first 24 bytes of a PNG are the 8-byte signature, the length and type of the IHDR
        // chunk (4 bytes each), then width at 16 and height at 20. The buffer starts zeroed, so a
        // file cut short fails the size checks.
        unsigned char head[24] = {};
        png.read(reinterpret_cast<char*>(head), sizeof head);
        // PNG stores its numbers with the highest byte first. The buffer is unsigned so that bytes
        // from 0x80 up do not turn negative before the shifts.
        auto be32 = [&](int at) {
            return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
        };
        // A tile of 32 pixels becomes 2 pixels of the mini map, so a level 150 tiles wide needs a
        // picture 300 wide.
        EXPECT_EQ(be32(16), m->width * 32 / 16);
        EXPECT_EQ(be32(20), m->height * 32 / 16);
    }
}

}  // namespace
