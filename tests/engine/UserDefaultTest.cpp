#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/resource/UserDefault.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefault::setStoreDirectory(dir.path()); }
    void TearDown() override {
        UserDefault::destroyInstance();
        UserDefault::setStoreDirectory("");
    }
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(UserDefaultTest, ValuesRoundTripAndSurviveReopening) {
    UserDefault* ud = UserDefault::getInstance();
    ASSERT_TRUE(ud->isPersistent());
    ud->setStringForKey("abcdefg", "QUJDRA==");
    ud->setStringForKey("empty", "");
    ud->setStringForKey("utf8 key ü", "text with\nnewline and 'quotes'");
    ud->setDoubleForKey("%ld", 1700000000.0);
    ud->setDoubleForKey("third", 1.0 / 3);
    ud->setIntegerForKey("n", -17);
    ud->setBoolForKey("flag", true);
    ud->setStringForKey("overwritten", "first");
    ud->setStringForKey("overwritten", "second");
    ud->setStringForKey("deleted", "x");
    ud->deleteValueForKey("deleted");

    for (int pass = 0; pass < 2; ++pass) {
        UserDefault* u = pass == 0 ? ud : reopen();
        EXPECT_EQ(u->getStringForKey("abcdefg"), "QUJDRA==");
        EXPECT_EQ(u->getStringForKey("empty", "def"), "");
        EXPECT_EQ(u->getStringForKey("utf8 key ü"), "text with\nnewline and 'quotes'");
        EXPECT_EQ(u->getDoubleForKey("%ld"), 1700000000.0);
        EXPECT_EQ(u->getDoubleForKey("third"), 1.0 / 3);  // exact, not rounded to a few digits
        EXPECT_EQ(u->getIntegerForKey("n"), -17);
        EXPECT_TRUE(u->getBoolForKey("flag"));
        EXPECT_EQ(u->getStringForKey("overwritten"), "second");
        EXPECT_EQ(u->getStringForKey("deleted", "gone"), "gone");
        EXPECT_EQ(u->getStringForKey("never set", "default"), "default");
        EXPECT_EQ(u->getDoubleForKey("never set", 2.5), 2.5);
        EXPECT_EQ(u->getIntegerForKey("never set", 9), 9);
        EXPECT_TRUE(u->getBoolForKey("never set", true));
    }
    // The text forms are what the save inspector shows.
    std::map<std::string, std::string> all;
    std::string error;
    UserDefault::destroyInstance();
    ASSERT_TRUE(UserDefault::readAll(dir.path(), all, error)) << error;
    EXPECT_EQ(all.at("n"), "-17");
    EXPECT_EQ(all.at("flag"), "true");
    EXPECT_EQ(all.at("%ld"), "1700000000");
    EXPECT_EQ(all.size(), 8u);
}

TEST_F(UserDefaultTest, AKilledProcessLosesNoSetValue) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        UserDefault::getInstance()->setStringForKey("coins", "123");
        _exit(0);  // no destructor, no flush, no close: as if killed
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("coins"), "123");
}

TEST_F(UserDefaultTest, ADamagedStoreIsSetAsideAndDefaultsAreUsed) {
    const std::string garbage = std::string(4096, 'x') + "definitely not a database";
    testsupport::writeFile(dir / UserDefault::kFileName, garbage);
    testsupport::LogCapture log;
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getStringForKey("abcdefg", "default"), "default");
    EXPECT_TRUE(log.contains("save: the store \"" + dir / UserDefault::kFileName + "\" is damaged")) << log.all();

    // The damaged file keeps its bytes under a timestamped name; a fresh store takes its place.
    std::vector<std::string> files = filesInDir();
    auto aside = std::find_if(files.begin(), files.end(), [](const std::string& f) {
        return f.rfind(std::string(UserDefault::kFileName) + ".damaged-", 0) == 0;
    });
    ASSERT_NE(aside, files.end()) << log.all();
    EXPECT_EQ(testsupport::readFile(dir / *aside), garbage);
    EXPECT_TRUE(ud->isPersistent());
    ud->setStringForKey("abcdefg", "after");
    EXPECT_EQ(reopen()->getStringForKey("abcdefg"), "after");

}

TEST_F(UserDefaultTest, AnUnopenableStoreRunsInMemory) {
    std::string blocked = dir / "not-a-dir";
    testsupport::writeFile(blocked, std::string("a file where the directory should be"));
    UserDefault::setStoreDirectory(blocked + "/saves");
    testsupport::LogCapture log;
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_FALSE(ud->isPersistent());
    EXPECT_TRUE(log.contains("save: cannot open the store")) << log.all();
    ud->setIntegerForKey("k", 5);
    EXPECT_EQ(ud->getIntegerForKey("k"), 5);  // the run goes on; nothing reaches the disk
    EXPECT_EQ(testsupport::readFile(blocked), "a file where the directory should be");
}

TEST_F(UserDefaultTest, ReadAllOpensReadOnlyWithoutSideEffects) {
    UserDefault::getInstance()->setStringForKey("k", "v");
    UserDefault::destroyInstance();  // a clean close folds the journal back into the file
    std::vector<std::string> before = filesInDir();
    ASSERT_EQ(before, std::vector<std::string>{UserDefault::kFileName});
    chmod((dir / UserDefault::kFileName).c_str(), 0444);

    std::map<std::string, std::string> all;
    std::string error;
    ASSERT_TRUE(UserDefault::readAll(dir.path(), all, error)) << error;
    EXPECT_EQ(all, (std::map<std::string, std::string>{{"k", "v"}}));
    EXPECT_EQ(filesInDir(), before);

    // Damage past the header: the inspector reports it and never repairs or renames.
    chmod((dir / UserDefault::kFileName).c_str(), 0644);
    std::string bytes = testsupport::readFile(dir / UserDefault::kFileName);
    for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = char(0xA5);
    testsupport::writeFile(dir / UserDefault::kFileName, bytes);
    EXPECT_FALSE(UserDefault::readAll(dir.path(), all, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(testsupport::readFile(dir / UserDefault::kFileName), bytes);
}

// SQLite reports a damaged page in several lines; the log says it in one.
TEST_F(UserDefaultTest, ADamagedPageIsReportedInOneLine) {
    {
        UserDefault* ud = UserDefault::getInstance();
        for (int i = 0; i < 300; ++i) ud->setStringForKey(("key" + std::to_string(i)).c_str(), std::string(200, 'v'));
        UserDefault::destroyInstance();
    }
    // Scribble over the middle of a table page: the file still opens, the integrity check fails.
    std::string bytes = testsupport::readFile(dir / UserDefault::kFileName);
    ASSERT_GT(bytes.size(), 4096u * 4);
    for (size_t i = 4096 * 2 + 8; i < 4096 * 2 + 200; ++i) bytes[i] = char(0x5a ^ i);
    testsupport::writeFile(dir / UserDefault::kFileName, bytes);
    testsupport::LogCapture log;
    UserDefault::getInstance()->getStringForKey("key1", "default");
    ASSERT_TRUE(log.contains("is damaged")) << log.all();
    for (const std::string& line : log.lines) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}
