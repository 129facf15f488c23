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
#include "support/RunBinary.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

const std::string kData = IRONLEAP_TEST_DATA;

// The test's files, in a directory of its own that goes with the process's last test.
std::string tempFile(const std::string& name, const std::string& text) {
    static testsupport::TempDir dir;
    testsupport::writeFile(dir / name, text);
    return dir / name;
}

}  // namespace

TEST(ResourceLinter, OneLinePerFileAndTheExitStatus) {
    struct Case { std::string file; std::string line; } cases[] = {
        {kData + "/tilemap/small.tmx", "ok " + kData + "/tilemap/small.tmx 3 layers, 10 tiles, 2 objects"},
        {kData + "/skeleton/test.json", "ok " + kData + "/skeleton/test.json 3 bones, 3 slots, 2 skins, 5 animations, 1 event"},
        {kData + "/skeleton/test.atlas", "ok " + kData + "/skeleton/test.atlas 1 page, 4 regions"},
        {kData + "/skeleton/test.png", "ok " + kData + "/skeleton/test.png 64x64 pixels"},
        {tempFile("t.csv", "Heading line\nID,NAME,PRICE\n1,\"a, b\",0\n"), "3 rows, 3 columns"},
        {tempFile("bad.tmx", "<map width=\"2\" height=\"1\" tilewidth=\"32\" tileheight=\"32\"><layer name=\"g\"><data encoding=\"csv\">1</data></layer></map>"),
         "bad.tmx: <layer name=\"g\">: 1 csv values, expected 2"},
        {tempFile("bad.atlas", "p.png\nsize: 1, x\n"), "bad.atlas: line 2: bad page size"},
        {tempFile("lonely.json", "{\"bones\":[{\"name\":\"root\"}]}"), "lonely.json: " },
        {"nowhere.tmx", "error nowhere.tmx: file not found"},
        {tempFile("notes.txt", "hi"), "unknown kind of file"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        int status = lintFiles({c.file}, out);
        std::string line = out.str();
        EXPECT_EQ(status, line.rfind("ok ", 0) == 0 ? 0 : 1) << line;
        EXPECT_NE(line.find(c.line), std::string::npos) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
    std::ostringstream out;
    EXPECT_EQ(lintFiles({kData + "/tilemap/small.tmx", "nowhere.tmx"}, out), 1);
    Director::destroyInstance();
}

TEST(ResourceLinter, ProgramFlag) {
    auto r = testsupport::runIronleap({"--lint", kData + "/skeleton/test.atlas", kData + "/tilemap/props.tsx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("ok " + kData + "/skeleton/test.atlas 1 page, 4 regions\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("error " + kData + "/tilemap/props.tsx: unknown kind of file"), std::string::npos) << r.out;
}
