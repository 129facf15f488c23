// The level designer's workflow: the gameplay linter on a map with one of each problem and on the
// shipped maps, --map against --level, and --watch rebuilding a running level when its map file
// changes (and keeping it when the new file is broken).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/watch/MapWatcher.h"
#include "engine/base/Ref.h"
#include "game/actors/Hero.h"
#include "game/core/PlatformBase.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "support/GameDriver.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"
#include "support/TiledJsonExport.h"

using testsupport::GameDriver;
using testsupport::readFile;
using testsupport::runIronleap;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

const std::string kRes = IRONLEAP_DEFAULT_RES_DIR;
const std::string kFixture = std::string(IRONLEAP_TEST_DATA) + "/lint/lint_problems.tmx";

// Splits text at newlines. A final newline adds no empty entry, so one line of output gives a size
// of 1 and empty output gives 0.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The lines before the file's own status line ("ok FILE ...", "error FILE ...; N errors ..."),
// with the file name taken out.
std::vector<std::string> problems(const std::string& out, const std::string& file) {
    std::vector<std::string> found;
    for (std::string line : linesOf(out)) {
        if (line.rfind("ok ", 0) == 0 || line.rfind("error " + file + " ", 0) == 0) continue;
        const size_t at = line.find(file + ": ");
        if (at != std::string::npos) line.erase(at, file.size() + 2);
        found.push_back(line);
    }
    return found;
}

}  // namespace

// The whole list is compared, so a missing problem, an extra one or a changed order fails the
// test, and so does a change of wording in the linter.
TEST(DesignerLint, FixtureGivesExactlyItsProblems) {
    // The numbers follow from the map: 40 x 16 tiles of 32 points make 1280 x 512, so x = 1400
    // lies outside. Between tiles 15 and 30 the columns 16 to 29 are open, a gap of 14. From row
    // 13 up to row 2 is 11 tiles.
    const std::vector<std::string> expected = {
        R"(error object 1 "walker" (Mouse): patrol end "EP" 8 12 is neither on its row (13) nor on its column (4))",
        R"(error object 2 "nobody" (Gremlin): "Gremlin" is no enemy kind in names.plist)",
        R"(error object 3 "dancer" (Ogre): "AI" "Enemy_Ai_Dance" is no enemy behaviour in names.plist)",
        R"(error object 4 "" (Mouse): patrols but has no "EP" (the end of its path, "column row"))",
        R"(error object 5 "lift" (Platform_Type_0): "V" is "fast", not a speed "x y")",
        R"(error object 6 "" (Gold): lies outside the map (at 1400,160, the map is 1280 x 512 points))",
        R"(error object 7 "buried" (Gold): sits inside solid tiles (tile (12,14) of layer "map"))",
        R"(error object 14 "" (Fire): "IDLE_TIME" is "soon", not a number)",
        R"(error object 15 "" (New_Fire): "LOOP_TIME" is 0; seconds from more than 0 to 60)",
        R"(error object 16 "" (Laser): "EP" 50 3 lies outside the map (40 x 16 tiles))",
        R"(error object 11 "" (Record_Point): a second record point; a level has at most one)",
        R"(error 2 gold chests ("GoldChest"); a level has three)",
        R"(error object 13 "" (GoldChest): gold chest "NAME" "lint_chest" is taken by object 12 already)",
        R"(warning layer "map" at tile (15,13): a gap of 14 tiles to (30,13), wider than a double jump's reach (12))",
        R"(warning layer "map" at tile (33,2): a ledge 11 tiles above (32,13), higher than a double jump (9))",
    };
    // The fixture beside a copy of the shipped tile picture it names: a missing picture would be
    // an error of its own.
    TempDir tmp;
    const std::string picture = std::filesystem::path(IRONLEAP_BINARY).parent_path().string() + "/res/maps/sence.png";
    std::filesystem::copy_file(picture, tmp / "sence.png");
    const std::string fixture = tmp / "lint_problems.tmx";
    writeFile(fixture, readFile(kFixture));
    // The same path string goes to the linter and to problems(), which can only strip the prefix
    // if the linter prints the path as it was given.
    auto r = runIronleap({"--lint", fixture});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(problems(r.out, fixture), expected) << r.out;

    // Without its start and its exit the map says so; with warnings alone the status is 0.
    struct Case {
        const char* from;
        const char* to;
        const char* line;
    } cases[] = {
        {R"(type="Born")", R"(type="Light")", R"(error no start ("Born"))"},
        {R"(type="Pass")", R"(type="Light")", R"(error no exit ("Pass"))"},
    };
    for (const Case& c : cases) {
        std::string text = readFile(kFixture);
        // Replaces the first match only, and the text must occur in the fixture: with no match,
        // replace would throw on the npos position. The new text may differ in length from the
        // old.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        // Written into the same folder as the picture copied above, and overwritten by each case,
        // which starts again from the unedited fixture.
        const std::string file = tmp / "edited.tmx";
        writeFile(file, text);
        auto e = runIronleap({"--lint", file});
        const auto found = problems(e.out, file);
        // Only the presence of the line is checked, because the fixture's other problems are still
        // reported beside it.
        EXPECT_NE(std::find(found.begin(), found.end(), c.line), found.end()) << e.out;
    }
}

// A map that is no level (neither named like one nor holding a level's groups) is checked for its
// format alone; named like a level, or with --level-rules, it must be a whole level.
TEST(DesignerLint, OnlyLevelsGetTheLevelRules) {
    TempDir tmp;
    const std::string plain =
        "<map width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"><layer name=\"g\" width=\"2\" "
        "height=\"1\"><data encoding=\"csv\">0,0</data></layer><objectgroup name=\"things\"/></map>";
    writeFile(tmp / "town.tmx", plain);
    writeFile(tmp / "c1_level_9.tmx", plain);
    struct Case {
        std::vector<std::string> args;
        int status;
        bool noStart;
    } cases[] = {
        {{tmp / "town.tmx"}, 0, false},
        {{tmp / "town.tmx", "--level-rules"}, 1, true},
        {{tmp / "c1_level_9.tmx"}, 1, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--lint"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = runIronleap(args);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_EQ(r.out.find("no start (\"Born\")") != std::string::npos, c.noStart) << r.out;
    }
}

TEST(DesignerLint, ShippedLevelMapsHaveNoErrors) {
    // One run lints all the maps together: 17 levels in each of the first two chapters and 16 in
    // the third, 50 files.
    std::vector<std::string> args = {"--lint"};
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int level = 1; level <= (chapter == 3 ? 16 : 17); ++level)
            args.push_back(kRes + "/maps/c" + std::to_string(chapter) + "_level_" + std::to_string(level) + ".tmx");
    auto r = runIronleap(args);
    EXPECT_EQ(r.status, 0) << r.out;
    // The newline in front ties the match to the start of a line, so the word inside a warning's
    // text does not count. Warnings are allowed here.
    EXPECT_EQ(r.out.find("\nerror "), std::string::npos) << r.out;
    // A plain level lints with nothing at all to say.
    auto one = runIronleap({"--lint", kRes + "/maps/c1_level_3.tmx"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(linesOf(one.out).size(), 1u) << one.out;
}

// Plays the same 900 frames with the same scripted keys twice, once by level number and once by
// map file, and expects the same result line from both.
TEST(DesignerMap, PlaysAShippedLevelLikeLevel) {
    TempDir tmp;
    writeFile(tmp / "run.txt", "0 press right\n40 press jump\n60 release jump\n200 press attack\n");
    // Each run gets a save path of its own, so nothing the first run stores can change the second
    // one's result.
    auto resultOf = [&](std::vector<std::string> which, const char* save) {
        std::vector<std::string> args = {"--headless", "--no-render", "--frames", "900",
                                         "--save",     tmp / save,    "--script", tmp / "run.txt"};
        args.insert(args.end(), which.begin(), which.end());
        auto r = runIronleap(args);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const std::string& line : linesOf(r.out))
            if (line.rfind("result ", 0) == 0) return line;
        // A lambda that returns a value can't use ASSERT, so a run without a result hands back
        // this text instead of stopping the test.
        return std::string("no result line");
    };
    const std::string byLevel = resultOf({"--level", "1-3"}, "a");
    // Needed before the comparison below: if neither run printed a result, both would return the
    // same fallback text and compare equal.
    EXPECT_EQ(byLevel.rfind("result ", 0), 0u);
    EXPECT_EQ(resultOf({"--map", kRes + "/maps/c1_level_3.tmx"}, "b"), byLevel);

    // Wrong command lines end with status 2, apart from the 1 that lint errors give, and the
    // message on the error stream must name the option at fault.
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    } bad[] = {
        {{"--map", tmp / "missing.tmx"}, "--map"},
        {{"--watch", "--frames", "2"}, "--watch goes with --level or --map"},
        {{"--chapter", "2", "--frames", "2"}, "--chapter goes with --map"},
    };
    for (const Bad& b : bad) {
        auto r = runIronleap(b.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
    }
}

// A level saved as Tiled's JSON plays to the very result line its TMX's stored replay expects, and
// lints as the same level. (The export is laid out as Tiled 1.8's "Export As JSON" writes it;
// Tiled's own export of this level gives the same values.)
TEST(DesignerMap, PlaysATiledJsonExportOfALevelToItsStoredResult) {
    TempDir tmp;
    const std::string tmx = readFile(kRes + "/maps/c1_level_3.tmx");
    const std::string json = tmp / "c1_level_3.json";
    writeFile(json, testsupport::tmxToTiledJson(tmx));
    // The tile pictures it names, beside it as in the tree.
    for (size_t at = tmx.find("source=\""); at != std::string::npos; at = tmx.find("source=\"", at + 1)) {
        const size_t from = at + 8, to = tmx.find('"', from);
        const std::string picture = tmx.substr(from, to - from);
        writeFile(tmp / picture, readFile(kRes + "/maps/" + picture));
    }
    const std::string replay = std::string(IRONLEAP_TEST_DATA) + "/../../content/replays/1-3.txt";
    std::string expect;
    for (const std::string& line : linesOf(readFile(replay)))
        if (line.rfind("# expect: ", 0) == 0) expect = line.substr(10);
    ASSERT_EQ(expect.rfind("result ", 0), 0u);

    auto lint = runIronleap({"--lint", json});
    EXPECT_EQ(lint.status, 0) << lint.out;
    EXPECT_EQ(lint.out.rfind("ok " + json + " 4 layers, 2640 tiles, 92 objects", 0), 0u) << lint.out;
    auto run = runIronleap({"--no-render", "--save", tmp / "save", "--map", json, "--script", replay});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string result = "no result line";
    for (const std::string& line : linesOf(run.out))
        if (line.rfind("result ", 0) == 0) result = line;
    EXPECT_EQ(result, expect);
}

TEST(DesignerWatch, RebuildsTheRunningLevelAndKeepsItOnABrokenSave) {
    TempDir tmp;
    const std::string map = tmp / "c1_level_1.tmx";
    writeFile(tmp / "sence.png", readFile(kRes + "/maps/sence.png"));
    const std::string original = readFile(kRes + "/maps/c1_level_1.tmx");
    // A platform as Tiled writes one placed from the type list: its class and nothing else.
    auto withPlatformAt = [&](int column) {
        std::string text = original;
        const std::string group = "name=\"platformGroup\">\n";
        text.insert(text.find(group) + group.size(), "  <object id=\"500\" type=\"Platform_Ai_Normal\" x=\"" +
                                                         std::to_string(column * 32) +
                                                         "\" y=\"160\" width=\"96\" height=\"32\"/>\n");
        return text;
    };
    writeFile(map, withPlatformAt(20));

    GameDriver d;
    MapWatcher watcher;
    LevelSession::reset();
    LevelSession::setWatch(&watcher);
    LevelSession::options().watch = true;
    LevelSession::options().headless = true;
    LevelSession::startMap(1, 1, map);
    ASSERT_TRUE(d.stepUntil([] { return gameLayer && gameLayer->getMyHero(); }, 600));
    GameLayer* layer = gameLayer;
    ASSERT_EQ(layer->platforms.size(), 1u);
    EXPECT_FLOAT_EQ(layer->platforms[0]->getPosition().x, 20 * 32);
    d.step(30);
    const float heroX = layer->getMyHero()->getPosition().x;

    // Moved in the file: the same level scene, the platform at its new place, the hero where he was.
    writeFile(map, withPlatformAt(40) + "<!-- moved -->\n");
    d.step(MapWatcher::kPollFrames + 1);
    ASSERT_EQ(gameLayer, layer);
    EXPECT_EQ(watcher.reloads(), 1);
    ASSERT_EQ(layer->platforms.size(), 1u);
    EXPECT_FLOAT_EQ(layer->platforms[0]->getPosition().x, 40 * 32);
    EXPECT_NEAR(layer->getMyHero()->getPosition().x, heroX, 40);
    EXPECT_TRUE(d.logContains("watch: reloaded c1_level_1.tmx"));

    // Saved half-written: the level runs on as it was, and the linter's line is on screen.
    const std::string whole = withPlatformAt(10);
    writeFile(map, whole.substr(0, whole.size() / 2));
    d.step(MapWatcher::kPollFrames + 1);
    EXPECT_EQ(watcher.reloads(), 1);
    ASSERT_EQ(layer->platforms.size(), 1u);
    EXPECT_FLOAT_EQ(layer->platforms[0]->getPosition().x, 40 * 32);
    EXPECT_EQ(watcher.shownMessage().rfind("c1_level_1.tmx: ", 0), 0u) << watcher.shownMessage();
    EXPECT_TRUE(d.logContains("watch: c1_level_1.tmx not reloaded"));
    d.step(60);
    EXPECT_FALSE(layer->isOver);

    // The next good save takes the message away.
    writeFile(map, whole);
    d.step(MapWatcher::kPollFrames + 1);
    EXPECT_EQ(watcher.reloads(), 2);
    EXPECT_FLOAT_EQ(layer->platforms[0]->getPosition().x, 10 * 32);
    EXPECT_EQ(watcher.shownMessage(), "");
    LevelSession::reset();
}
