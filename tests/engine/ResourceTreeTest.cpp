// Names inside resource files stay inside the resource tree (or, for a file named by path from
// outside it, inside that file's own tree), and every reader takes regular files only.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include <sys/stat.h>

#include "engine/core/Director.h"
#include "engine/lint/ResourceLinter.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/TextureCache.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/LogCapture.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

// IRONLEAP_TEST_DATA is a path baked in at build time; keeping it as a std::string lets the
// fixture append to it with +.
const std::string kData = IRONLEAP_TEST_DATA;

// A sheet without frames whose texture is `texture` ("": none named, the sheet's own name is used).
std::string sheetNaming(const std::string& texture) {
    // The frames dict stays empty, so the texture name in the metadata is the one thing a loader
    // can trip over.
    return "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>2</integer>" +
           (texture.empty() ? "" : "<key>textureFileName</key><string>" + texture + "</string>") +
           "</dict></dict></plist>";
}
// `tileset` is pasted in as it stands, so a case can pass an embedded tileset or a reference to a
// tileset file. The single cell is 0, which means no tile in TMX, so a refusal can come from the
// tileset alone.
std::string mapWith(const std::string& tileset) {
    return "<map width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">" + tileset +
           "<layer name=\"g\" width=\"1\" height=\"1\"><data encoding=\"csv\">0</data></layer></map>";
}
// The path goes into the XML unchanged, relative or absolute. Serves both as a map's embedded
// tileset and, written to its own file, as an external one.
std::string imageTileset(const std::string& image) {
    return "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\"><image source=\"" + image +
           "\" width=\"64\" height=\"64\"/></tileset>";
}
// Declares exactly one page and one glyph on it (id 65, the letter A), so the page's file name is
// what decides whether the font loads.
std::string fontWithPage(const std::string& page) {
    return "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"" + page +
           "\"\nchar id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n";
}

// root/ is the resource root; outside/ beside it holds what no resource may reach.
class ResourceTree : public ::testing::Test {
protected:
    // Writes each sample file before the resource root is set. Every escaping image name leads to
    // a picture that really exists, so a refusal cannot be mistaken for a missing file.
    void SetUp() override {
        const std::string png = testsupport::readFile(kData + "/resource/red_half_green.png");
        // Serves as the path the picture is written to, as the full path some samples name, and as
        // the key under which secretLoaded() looks for it.
        secret = tmp / "outside/secret.png";
        testsupport::writeFile(secret, png);
        testsupport::writeFile(tmp / "outside/t.tsx", imageTileset(secret));
        testsupport::writeFile(tmp / "root/ok/inside.png", png);
        // The name counts from the sheet's own folder: up from game_ui to root, up again to the
        // temporary folder, then down into outside/.
        testsupport::writeFile(tmp / "root/game_ui/escape.plist", sheetNaming("../../outside/secret.png"));
        testsupport::writeFile(tmp / "root/game_ui/fine.plist", sheetNaming("../ok/inside.png"));
        testsupport::writeFile(tmp / "root/maps/image.tmx", mapWith(imageTileset("../../outside/secret.png")));
        // / binds tighter than +, so the closing quote and bracket of the XML travel along as the
        // tail of the path, and the result is one string with the full path inside the source
        // attribute.
        testsupport::writeFile(tmp / "root/maps/abs_tsx.tmx",
                               mapWith("<tileset firstgid=\"1\" source=\"" + tmp / "outside/t.tsx\"/>"));
        testsupport::writeFile(tmp / "root/maps/abs_image.tmx", mapWith(imageTileset(secret)));
        // Read by the lint test only; the tileset source is an absolute path to a system file far
        // from the temporary folder.
        testsupport::writeFile(tmp / "root/maps/passwd.tmx",
                               mapWith("<tileset firstgid=\"1\" source=\"/etc/passwd\"/>"));
        testsupport::writeFile(tmp / "root/maps/fine.tmx", mapWith(imageTileset("../ok/inside.png")));
        // This atlas lies two folders below root, so it takes three steps up to leave the tree
        // where the sheet and the maps need two.
        testsupport::writeFile(tmp / "root/animations/x/x.atlas",
                               "../../../outside/secret.png\nsize: 64, 64\nr\n  bounds: 0, 0, 8, 8\n");
        testsupport::writeFile(tmp / "root/animations/x/x.json", "{\"bones\":[{\"name\":\"root\"}]}");
        testsupport::writeFile(tmp / "root/fonts/f.fnt", fontWithPage("../../outside/secret.png"));
        testsupport::writeFile(tmp / "root/fonts/fine.fnt", fontWithPage("../ok/inside.png"));
        FileUtils::getInstance()->setDefaultResourceRootPath(tmp / "root");
    }
    // The singletons outlive a test, so they are torn down here; otherwise the next test would
    // meet cached sheets, fonts and textures and a root whose folder is gone. The temporary folder
    // itself goes later, with the fixture object.
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        BMFontConfiguration::purgeCache();
        Director::destroyInstance();
        FileUtils::destroyInstance();
    }
    // Asks the texture cache rather than the log, so a loader that reports a refusal but has
    // already loaded the picture is caught too.
    bool secretLoaded() const {
        return Director::getInstance()->getTextureCache()->getTextureForKey(secret) != nullptr;
    }
    testsupport::TempDir tmp;
    std::string secret;
};

}  // namespace

TEST_F(ResourceTree, EveryLoaderRefusesANameThatLeavesTheTreeWithOneLine) {
    struct Case {
        const char* loader;
        // Loaders that return a pointer are compared with nullptr, so that all of them fit this
        // one signature.
        std::function<bool()> load;  // true when it loaded
        // For the two absolute names only the tail is given, because the front part is the
        // temporary folder's path.
        std::string file, entry;     // what the one line names
    } cases[] = {
        {"sheet texture",
         [] { return SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui/escape.plist"); },
         "game_ui/escape.plist", "../../outside/secret.png"},
        {"map tile image", [] { return TMXTiledMap::create("maps/image.tmx") != nullptr; }, "maps/image.tmx",
         "../../outside/secret.png"},
        {"absolute tileset file", [] { return TMXTiledMap::create("maps/abs_tsx.tmx") != nullptr; }, "maps/abs_tsx.tmx",
         "outside/t.tsx"},
        {"absolute tile image", [] { return TMXTiledMap::create("maps/abs_image.tmx") != nullptr; },
         "maps/abs_image.tmx", "outside/secret.png"},
        {"atlas page",
         [] { return SkeletonAnimation::createWithJsonFile("animations/x/x.json", "animations/x/x.atlas") != nullptr; },
         "animations/x/x.atlas", "../../../outside/secret.png"},
        {"font page", [] { return BMFontConfiguration::create("fonts/f.fnt") != nullptr; }, "fonts/f.fnt",
         "../../outside/secret.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loader);
        // Created anew in each round, so the count below covers this loader's lines alone.
        testsupport::LogCapture log;
        EXPECT_FALSE(c.load());
        // An ASSERT, since the checks below index lines[0], which must not happen on an empty log.
        // Exactly one line also means that no caller further up repeats the complaint.
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_NE(log.lines[0].find(c.file), std::string::npos) << log.all();
        EXPECT_NE(log.lines[0].find(c.entry), std::string::npos) << log.all();
        EXPECT_NE(log.lines[0].find("outside the resource tree"), std::string::npos) << log.all();
        EXPECT_FALSE(secretLoaded());
    }
    // Going up and back down inside the tree is fine.
    testsupport::LogCapture log;
    // These three keep the rule from being met by refusing every name with \"..\" in it:
    // ../ok/inside.png climbs out of the file's folder but resolves to root/ok/inside.png.
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui/fine.plist")) << log.all();
    EXPECT_NE(TMXTiledMap::create("maps/fine.tmx"), nullptr) << log.all();
    EXPECT_NE(BMFontConfiguration::create("fonts/fine.fnt"), nullptr) << log.all();
}

// Lints one file at a time and expects a single line for each: \"ok\" with status 0, or the reason
// with status 1. The pictures called gone.png are never written, which separates a missing picture
// from a forbidden one.
TEST_F(ResourceTree, LintFollowsNoNameOutOfTheTreeAndWantsEveryPicture) {
    testsupport::writeFile(tmp / "root/game_ui/nopicture.plist", sheetNaming("gone.png"));
    // With no texture named, the linter falls back on the sheet's own name, so bare.plist is
    // expected to miss bare.png.
    testsupport::writeFile(tmp / "root/game_ui/bare.plist", sheetNaming(""));
    testsupport::writeFile(tmp / "root/fonts/nopage.fnt", fontWithPage("gone.png"));
    testsupport::writeFile(tmp / "root/animations/y/y.atlas", "gone.png\nsize: 64, 64\nr\n  bounds: 0, 0, 8, 8\n");
    testsupport::writeFile(tmp / "root/maps/noimage.tmx", mapWith(imageTileset("gone.png")));
    // A file given by path from outside the tree may use its own tree, and no further.
    testsupport::writeFile(tmp / "elsewhere/own.tmx", mapWith(imageTileset("art/own.png")));
    // A real picture below the map's own folder, so own.tmx can pass although root/ does not
    // contain it.
    testsupport::writeFile(tmp / "elsewhere/art/own.png", testsupport::readFile(secret));
    // One step up from elsewhere/ and down into outside/ reaches an existing picture, so the
    // refusal comes from the limit and not from a missing file.
    testsupport::writeFile(tmp / "elsewhere/up.tmx", mapWith(imageTileset("../outside/secret.png")));
    struct Case {
        // `line` is a fragment looked for in the output. A missing map image is reported by its
        // resolved path, the other missing pictures by the name as written. The value \"ok \" also
        // tells the loop to expect status 0.
        std::string file, line;
    } cases[] = {
        {tmp / "root/maps/passwd.tmx", "tileset \"/etc/passwd\" lies outside the resource tree"},
        {tmp / "root/maps/image.tmx", "image \"../../outside/secret.png\" lies outside the resource tree"},
        {tmp / "root/game_ui/escape.plist", "texture \"../../outside/secret.png\" lies outside the resource tree"},
        {tmp / "root/game_ui/nopicture.plist", "texture \"gone.png\" is missing"},
        {tmp / "root/game_ui/bare.plist", "texture \"bare.png\" is missing"},
        {tmp / "root/fonts/nopage.fnt", "page \"gone.png\" is missing"},
        {tmp / "root/animations/y/y.atlas", "page \"gone.png\" is missing"},
        {tmp / "root/maps/noimage.tmx", "image \"" + tmp / "root/maps/gone.png\" is missing"},
        {tmp / "elsewhere/own.tmx", "ok "},
        {tmp / "elsewhere/up.tmx", "lies outside the resource tree"},
        {tmp / "root/maps/fine.tmx", "ok "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ostringstream out;
        int status = lintFiles({c.file}, out);
        std::string line = out.str();
        EXPECT_EQ(status, c.line == "ok " ? 0 : 1) << line;
        EXPECT_NE(line.find(c.line), std::string::npos) << line;
        // One newline means one line per file, so a bad file does not set off a string of
        // follow-up messages.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
    // With no file at all the program says how to call it.
    auto r = testsupport::runIronleap({"--lint"});
    // Status 2 marks a wrong call and is distinct from 1, which means that a file was checked and
    // failed.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: ironleap --lint FILE..."), std::string::npos) << r.err;
}

// A designer's map keeps the usual layout of a Tiled project - maps/ beside tilesets/, templates/
// and art/ - and may name files anywhere in the folder of the nearest .tiled-project above it, or
// under the folder given by --root; further out is still refused, naming the root that applied.
// Tiled's JSON forms (.tsj tilesets, .tj templates, .json maps) read like their XML ones, and a
// .json map is told from a skeleton by its content.
TEST_F(ResourceTree, DesignerMapsReachTheirProjectFolderAndNoFurther) {
    const std::string png = testsupport::readFile(secret);
    // The image path counts from tilesets/, where this file lies, not from the map that uses it. A
    // 64x64 picture cut into 32x32 tiles gives 2 columns by 2 rows, the 4 tiles that the linter
    // reports.
    const std::string tsj =
        R"({"type":"tileset","name":"ground","tilewidth":32,"tileheight":32,"tilecount":4,"columns":2,
        "image":"../art/ground.png","imagewidth":64,"imageheight":64})";
    // The template brings its own firstgid, so gid 2 is counted against the tileset named here,
    // where it is the second tile.
    const std::string tj = R"({"type":"template","tileset":{"firstgid":1,"source":"../tilesets/ground.tsj"},
        "object":{"name":"coin","type":"Gold","gid":2,"width":32,"height":32}})";
    // With firstgid 1 and 4 tiles the valid gids run from 1 to 4; the cells use the first and the
    // last of them, which makes the \"2 tiles\" in the summary.
    const std::string tmx =
        "<map width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"><tileset firstgid=\"1\" "
        "source=\"../tilesets/ground.tsj\"/><layer name=\"g\" width=\"2\" height=\"1\"><data "
        "encoding=\"csv\">1,4</data>"
        "</layer><objectgroup name=\"things\"><object id=\"1\" template=\"../templates/coin.tj\" x=\"8\" y=\"32\"/>"
        "</objectgroup></map>";
    // The same map as the XML above, field for field, so both must give the same summary.
    const std::string json =
        R"({"type":"map","orientation":"orthogonal","width":2,"height":1,"tilewidth":32,"tileheight":32,
        "tilesets":[{"firstgid":1,"source":"../tilesets/ground.tsj"}],
        "layers":[{"type":"tilelayer","name":"g","width":2,"height":1,"data":[1,4]},
                  {"type":"objectgroup","name":"things","objects":[{"id":1,"template":"../templates/coin.tj","x":8,"y":32}]}]})";
    // Both folders get the same files; only proj has the marker file, so any difference in the
    // outcome comes from that.
    for (const char* project : {"proj", "bare"}) {
        const std::string dir = tmp / project;
        // Wrapped in std::string because == on two char pointers would compare addresses, not
        // text.
        if (std::string(project) == "proj") testsupport::writeFile(dir + "/game.tiled-project", "{}\n");
        testsupport::writeFile(dir + "/art/ground.png", png);
        testsupport::writeFile(dir + "/tilesets/ground.tsj", tsj);
        testsupport::writeFile(dir + "/templates/coin.tj", tj);
        testsupport::writeFile(dir + "/maps/level.tmx", tmx);
        testsupport::writeFile(dir + "/maps/level.json", json);
        // Three steps up from maps/sub pass maps, the project folder and its parent, so this one
        // leaves the project as well.
        testsupport::writeFile(dir + "/maps/sub/escape.tmx", mapWith(imageTileset("../../../outside/secret.png")));
    }
    // The linter prints this folder in normalised form, so the expected text is normalised the
    // same way, without touching the disk.
    const std::string proj = std::filesystem::path(tmp / "proj").lexically_normal().string();
    struct Case {
        // Passing cases spell out the whole summary, counts included. In bare/ the map may use
        // only bare/maps, so ../tilesets/ground.tsj is already too far.
        std::string file, line;
    } cases[] = {
        {tmp / "proj/maps/level.tmx", "ok " + tmp / "proj/maps/level.tmx 1 layer, 2 tiles, 1 object"},
        {tmp / "proj/maps/level.json", "ok " + tmp / "proj/maps/level.json 1 layer, 2 tiles, 1 object"},
        {tmp / "proj/tilesets/ground.tsj", "ok " + tmp / "proj/tilesets/ground.tsj 4 tiles"},
        {tmp / "proj/templates/coin.tj", "ok " + tmp / "proj/templates/coin.tj 1 object of type \"Gold\", a tile"},
        {tmp / "proj/maps/sub/escape.tmx",
         "lies outside the resource tree " + tmp.path() + "root and its Tiled project's folder, " + proj},
        {tmp / "bare/maps/level.tmx", "and the folder of the file that names it, " + tmp.path() +
                                          "bare/maps (no .tiled-project above it, no --root)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ostringstream out;
        int status = lintFiles({c.file}, out);
        // rfind with position 0 tests for a prefix, so only cases that begin with \"ok \" expect
        // status 0.
        EXPECT_EQ(status, c.line.rfind("ok ", 0) == 0 ? 0 : 1) << out.str();
        EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
    }
    // A root given on the command line stands in for the project.
    FileUtils::getInstance()->setRootFlag(tmp / "bare");
    std::ostringstream out;
    // Two files in one call: the first passes now that bare/ is the root, the second climbs out of
    // it, and one failure is enough to make the status 1.
    EXPECT_EQ(lintFiles({tmp / "bare/maps/level.tmx", tmp / "bare/maps/sub/escape.tmx"}, out), 1);
    EXPECT_NE(out.str().find("ok " + tmp / "bare/maps/level.tmx"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("and the root given by --root, " +
                             std::filesystem::path(tmp / "bare").lexically_normal().string()),
              std::string::npos)
        << out.str();
    // The checks since the flag was set are EXPECTs, so this line is reached even when one of them
    // fails.
    FileUtils::getInstance()->setRootFlag("");
}

// Sends the same path through three entry points: the plain file reader, the map loader and the
// real program.
TEST_F(ResourceTree, ReadersRefuseDirectoriesFifosAndDevices) {
    std::filesystem::create_directories(tmp / "root/maps/dir.tmx");
    // Nothing ever opens this FIFO for writing, so a reader that simply opened it in blocking mode
    // would wait forever.
    ASSERT_EQ(::mkfifo((tmp / "root/maps/fifo.tmx").c_str(), 0600), 0);
    struct Case {
        // `what` must turn up in the answer of all three entry points, so the reader's reason has
        // to be handed on unchanged.
        std::string path, what;
    } cases[] = {
        {tmp / "root/maps/dir.tmx", "is a directory"},
        {tmp / "root/maps/fifo.tmx", "is a FIFO"},
        {"/dev/zero", "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> bytes;
        std::string why;
        EXPECT_FALSE(FileUtils::readFile(c.path, bytes, &why));
        EXPECT_NE(why.find(c.what), std::string::npos) << why;
        // The map loader and the linter say so in one line (no hang on the FIFO, no endless read).
        TMXMapInfo info;
        EXPECT_FALSE(info.initWithTMXFile(c.path));
        EXPECT_NE(info.getError().find(c.what), std::string::npos) << info.getError();
        auto r = testsupport::runIronleap({"--lint", c.path});
        EXPECT_EQ(r.status, 1) << r.err;
        // Pins the text from \"error\" up to the reason: the path as given, then the cause.
        EXPECT_NE(r.out.find("error " + c.path + ": cannot read the file: " + c.what), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}
