/*
 * Checks how FileUtils turns names into paths, reads text, bytes and plists, and picks its
 * resource root and writable directory. The fixture fills temporary directories, points the
 * singleton at one of them and destroys it after each test, so no search path or root carries
 * over. Tests that destroy the instance midway go through getInstance() from then on, because fu
 * still holds the old pointer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/resource/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

using namespace engine;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // both.txt exists in three places with different text, so the content read back tells which
    // directory answered.
    void SetUp() override {
        writeFile(dir / "root.txt", "root");
        writeFile(dir / "both.txt", "from root");
        writeFile(dir / "hd/both.txt", "from hd");
        writeFile(dir / "hd/only_hd.txt", "hd");
        writeFile(dir / "sd/both.txt", "from sd");
        writeFile(extra / "abs.txt", "absolute search path");
        fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(dir.path());
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    // extra lies outside the resource root, so the first test reaches its file through an absolute
    // search path.
    TempDir dir, extra;
    FileUtils* fu = nullptr;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    fu->setSearchPaths({"hd", "sd", extra.path()});
    EXPECT_EQ(fu->getSearchPaths()[0], "hd/");
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"both.txt", "from hd"}, {"only_hd.txt", "hd"}, {"root.txt", "root"}, {"abs.txt", "absolute search path"},
        {"missing.txt", ""},
    };
    // hd is asked before sd, so both.txt gives "from hd"; root.txt is in none of the listed paths
    // and falls back to the root. A missing file reads as an empty string.
    for (const auto& c : cases) EXPECT_EQ(fu->getStringFromFile(c.name), c.content) << c.name;
    EXPECT_EQ(fu->fullPathForFilename("both.txt"), dir / "hd/both.txt");
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename(dir / "root.txt"), dir / "root.txt");  // absolute names stand

    fu->setSearchPaths({"sd"});  // a new order takes effect at once, despite earlier lookups
    EXPECT_EQ(fu->getStringFromFile("both.txt"), "from sd");
    EXPECT_TRUE(fu->isFileExist("root.txt"));
    EXPECT_FALSE(fu->isFileExist("hd"));
    EXPECT_TRUE(fu->isDirectoryExist("hd"));
}

TEST_F(FileUtilsTest, ReadsBytesExactly) {
    // The length is given because building from a plain C string would stop at the leading zero
    // byte and leave nothing.
    std::string binary("\x00\x01\xFF\x00z", 5);
    writeFile(dir / "b.bin", binary);
    std::vector<uint8_t> bytes = fu->getDataFromFile("b.bin");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);
    EXPECT_TRUE(fu->getDataFromFile("nope.bin").empty());
}

TEST_F(FileUtilsTest, ResourceRootComesFromTheEnvironmentWhenSet) {
    // The instance from SetUp already has a root, so a new one is needed to pick up the variable.
    FileUtils::destroyInstance();
    setenv("IRONLEAP_RES_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), dir.path());
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("root.txt"), "root");
    unsetenv("IRONLEAP_RES_DIR");
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), std::string(IRONLEAP_DEFAULT_RES_DIR) + "/");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedWithATrailingSlash) {
    fu->setWritablePath(extra / "saves/deep");
    EXPECT_EQ(fu->getWritablePath(), extra / "saves/deep/");
    EXPECT_TRUE(std::filesystem::is_directory(extra / "saves/deep"));

    FileUtils::destroyInstance();
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    // The empty string then marks that the variable is to be unset again.
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", (extra / "xdg").c_str(), 1);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), extra / "xdg/ironleap/");
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

TEST_F(FileUtilsTest, PlistFilesAndTheirErrorsNameTheFile) {
    writeFile(dir / "t.plist", "<plist><dict><key>a</key><integer>3</integer></dict></plist>");
    writeFile(dir / "v.plist", "<plist><array><string>x</string></array></plist>");
    writeFile(dir / "bad.plist", "<plist>\n<dict>\n<key>a</key>\n</dict>\n</plist>");
    EXPECT_EQ(fu->getValueMapFromFile("t.plist").at("a").asInt(), 3);
    EXPECT_EQ(fu->getValueVectorFromFile("v.plist").at(0).asString(), "x");

    // Capturing starts after the good loads, so the four lines come from the four failing calls,
    // one each.
    testsupport::LogCapture log;
    EXPECT_TRUE(fu->getValueMapFromFile("bad.plist").empty());
    EXPECT_TRUE(fu->getValueMapFromFile("gone.plist").empty());
    EXPECT_TRUE(fu->getValueMapFromFile("v.plist").empty());
    EXPECT_TRUE(fu->getValueVectorFromFile("t.plist").empty());
    ASSERT_EQ(log.lines.size(), 4u) << log.all();
    EXPECT_EQ(log.lines[0], "plist: cannot load \"bad.plist\": line 3: <key>a</key> without a value");
    EXPECT_EQ(log.lines[1], "plist: cannot load \"gone.plist\": file not found");
    EXPECT_EQ(log.lines[2], "plist: cannot load \"v.plist\": the root is not a <dict>");

    std::string data = "<plist><dict><key>k</key><true/></dict></plist>";
    EXPECT_TRUE(fu->getValueMapFromData(data.data(), data.size()).at("k").asBool());
}
