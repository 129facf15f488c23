// The resource linter on the hand-written fixtures, on broken copies of them, and through the
// program's --lint flag.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/Director.h"
#include "engine/lint/ResourceLinter.h"
#include "engine/resource/Image.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

const std::string kData = IRONLEAP_TEST_DATA;

// The test's files, in a directory of its own that goes with the process's last test.
std::string tempFile(const std::string& name, const std::string& text) {
    // Static, so the tests in one process share the directory: files from earlier calls stay
    // beside new ones, and a new name must not clash with one in use.
    static testsupport::TempDir dir;
    std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
    testsupport::writeFile(dir / name, text);
    return dir / name;
}

}  // namespace

// Lints files of several kinds, good and bad. In t.csv the quoted comma in "a, b" does not split
// the cell, which keeps the row at 3 columns, and the heading line counts among the 3 rows.
// bad.tmx declares 2 x 1 = 2 cells but lists one value.
TEST(ResourceLinter, OneLinePerFileAndTheExitStatus) {
    struct Case {
        std::string file;
        // Looked for anywhere in the output, so rows for temporary files can leave out the
        // directory in front of the name.
        std::string line;
    } cases[] = {
        {kData + "/tilemap/small.tmx", "ok " + kData + "/tilemap/small.tmx 3 layers, 10 tiles, 2 objects"},
        {kData + "/skeleton/test.json",
         "ok " + kData + "/skeleton/test.json 3 bones, 3 slots, 2 skins, 5 animations, 1 event"},
        {kData + "/tilemap/props.tsx", "ok " + kData + "/tilemap/props.tsx 4 tiles"},
        {kData + "/tilemap/crate.tx", "ok " + kData + "/tilemap/crate.tx 1 object of type \"box\", a tile"},
        {kData + "/skeleton/test.atlas", "ok " + kData + "/skeleton/test.atlas 1 page, 5 regions"},
        {kData + "/skeleton/test.png", "ok " + kData + "/skeleton/test.png 64x64 pixels"},
        {tempFile("t.csv", "Heading line\nID,NAME,PRICE\n1,\"a, b\",0\n"), "3 rows, 3 columns"},
        {tempFile("bad.tmx",
                  "<map width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"><layer name=\"g\"><data "
                  "encoding=\"csv\">1</data></layer></map>"),
         "bad.tmx: <layer name=\"g\">: 1 csv values, expected 2"},
        {tempFile("bad.atlas", "p.png\nsize: 1, x\n"), "bad.atlas: line 2: bad page size"},
        {tempFile("lonely.json", "{\"bones\":[{\"name\":\"root\"}]}"), "lonely.json: "},
        {"nowhere.tmx", "error nowhere.tmx: file not found"},
        {tempFile("notes.txt", "hi"), "unknown kind of file"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        int status = lintFiles({c.file}, out);
        std::string line = out.str();
        // The wanted status follows from the output: 0 for a line that starts with ok, 1 for the
        // rest. Partial loads, which give 2, have no row here.
        EXPECT_EQ(status, line.rfind("ok ", 0) == 0 ? 0 : 1) << line;
        EXPECT_NE(line.find(c.line), std::string::npos) << line;
        // A message with a line break of its own would spoil the one-line-per-file form.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
    std::ostringstream out;
    // One missing file makes the whole run fail, though the other is fine.
    EXPECT_EQ(lintFiles({kData + "/tilemap/small.tmx", "nowhere.tmx"}, out), 1);
    Director::destroyInstance();
}

TEST(ResourceLinter, ProgramFlag) {
    // Runs the real program. The failing file does not keep the others from being reported, and
    // the line break in the expected text checks that nothing follows the counts.
    auto r =
        testsupport::runIronleap({"--lint", kData + "/skeleton/test.atlas", kData + "/tilemap/props.tsx", "x.tsv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("ok " + kData + "/skeleton/test.atlas 1 page, 5 regions\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ok " + kData + "/tilemap/props.tsx 4 tiles\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("error x.tsv: "), std::string::npos) << r.out;
}

// Every warning the loader raised comes out, and a file loaded with parts skipped exits 2 (unless
// another failed: 1). A skeleton finds its atlas the way the runtime does, or takes the one after
// it; names with bytes that cannot be shown are escaped.
TEST(ResourceLinter, WarningsPartialLoadsAtlasesAndOddNames) {
    // Loads except for one timeline kind that is not supported, wobble, which yields the single
    // warning and the exit status 2.
    const std::string skeleton =
        "{\"skeleton\":{\"spine\":\"4.1.24\"},\"bones\":[{\"name\":\"root\"}],"
        "\"slots\":[{\"name\":\"s\",\"bone\":\"root\",\"attachment\":\"body\"}],"
        "\"skins\":[{\"name\":\"default\",\"attachments\":{\"s\":{\"body\":{\"width\":20,\"height\":40}}}}],"
        "\"animations\":{\"idle\":{\"bones\":{\"root\":{\"wobble\":[{\"value\":1}]}}}}}";
    const std::string atlas = "hero.png\nsize: 64, 64\nbody\n  xy: 0, 0\n  size: 20, 40\n";
    // The lookup pairs hero-pro.json with hero.atlas, so the -pro ending does not have to appear
    // in the atlas name.
    const std::string hero = tempFile("hero-pro.json", skeleton);
    const std::string heroAtlas = tempFile("hero.atlas", atlas);
    // The atlas page is there: a missing picture is an error of its own (checked elsewhere).
    {
        engine::Image page;
        std::vector<uint8_t> px(64 * 64 * 4, 255);
        ASSERT_TRUE(page.initWithRawData(px.data(), 64, 64, false));
        // tempFile serves here for the path; saveToFile then puts a real 64 x 64 picture, the size
        // the atlas names, in place of the "x".
        ASSERT_TRUE(page.saveToFile(tempFile("hero.png", "x")));
    }
    // A second atlas, without a body region, so the directory holds more than one candidate.
    tempFile("other.atlas", "other.png\nsize: 8, 8\nleg\n  xy: 0, 0\n  size: 8, 8\n");
    // No atlas written here shares this name, so the runs below pass hero.atlas as the next
    // argument.
    const std::string named = tempFile("named.json", skeleton);
    // In a directory of its own, away from the atlases above, so the lookup finds none and the
    // status is 1.
    const std::string lone = tempFile("lone/lone.json", skeleton);
    const std::string map =
        tempFile("gone.tmx",
                 "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
                 "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" columns=\"1\">"
                 "<image source=\"missing.png\" width=\"32\" height=\"32\"/></tileset>"
                 "<layer name=\"l\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer></map>");
    // References that leave the tree are refused, never opened: the linter says so.
    const std::string outsideTemplate = tempFile("outside.tx",
                                                 "<template><tileset firstgid=\"1\" source=\"/etc/passwd\"/><object "
                                                 "gid=\"1\" width=\"32\" height=\"32\"/></template>");
    // The layer is complete and only the object's template is refused, so the map still loads as
    // partial, status 2, instead of failing.
    const std::string outsideObject = tempFile(
        "outside.tmx",
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
        "<layer name=\"l\" width=\"1\" height=\"1\"><data encoding=\"csv\">0</data></layer>"
        "<objectgroup name=\"g\"><object id=\"1\" template=\"/etc/passwd\" x=\"0\" y=\"0\"/></objectgroup></map>");
    // args go to one lintFiles call, and each entry of lines must turn up in its output, in any
    // order. A partial file alone gives 2, but with nowhere.tmx beside it the status is 1: a
    // failure outranks a partial load. In the last row the bytes 0xff and 0x01 come out as the
    // visible text \xff and \x01.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> lines;
    } cases[] = {
        {{outsideTemplate},
         2,
         {"its tileset \"/etc/passwd\" lies outside", "not opened", "partial " + outsideTemplate}},
        {{outsideObject}, 2, {"template \"/etc/passwd\" lies outside", "not opened", "partial " + outsideObject}},
        {{hero},
         2,
         {"warning " + hero + ": animation \"idle\": bone \"root\" wobble timeline is not supported; skipped",
          "partial " + hero +
              " 1 bone, 1 slot, 1 skin, 1 animation, 0 events (atlas hero.atlas); loaded with parts skipped (1 "
              "warning)"}},
        {{named, heroAtlas}, 2, {"partial " + named + " 1 bone, 1 slot, 1 skin, 1 animation, 0 events; loaded"}},
        {{lone}, 1, {"error " + lone + ": no atlas found"}},
        // A map whose tileset picture is missing is an error, not a partial load.
        {{map}, 1, {"error " + map + ": tileset \"t\": image \"", "missing.png\" is missing"}},
        {{named, heroAtlas, "nowhere.tmx"}, 1, {"partial " + named, "error nowhere.tmx: file not found"}},
        {{"bad\xff\x01name.tmx"}, 1, {"error bad\\xff\\x01name.tmx: file not found"}},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(lintFiles(c.args, out), c.status) << out.str();
        for (const std::string& l : c.lines)
            EXPECT_NE(out.str().find(l), std::string::npos) << "want: " << l << "\ngot: " << out.str();
    }
    Director::destroyInstance();
}
