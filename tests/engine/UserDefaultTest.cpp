#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/resource/UserDefault.h"
#include "game/app/SaveInspector.h"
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

namespace {

// What a store directory looked like to the save inspector and then to the game, opening it twice
// (with a save in between), as found by a child process — as another user when the case needs
// file permissions to hold and the tests run as root, whom they do not stop.
struct Opened {
    int inspector = -1;  // SaveInspector::print's status
    std::string inspectorErr;
    bool persistent = false;  // the game's first open
    int kept = 0;             // of the fixture's values, how many the first open read back right
    int keptAfterSave = 0;    // the same after saving them all again and reopening
    bool saveSurvived = false;
    std::string log;
    bool noOtherUser = false;  // root could not become another user: permissions cannot be shown
};

// Enough rows, long enough, that the table spans several leaf pages under an interior root, as a
// played save does: damage to one page then leaves the rows of the others to be recovered.
constexpr int kFixtureRows = 300;
std::string fixtureKey(int i) { return "key_" + std::to_string(i); }
std::string fixtureValue(int i) {
    std::string v = "value of entry number " + std::to_string(i);
    return v + std::string(60 - v.size(), '.');
}

// The store's page size, the number of its data table's root page, and the rows each of the
// table's leaf pages holds (page number -> cells), read from a sound store's bytes.
struct StoreLayout {
    size_t pageSize = 0;
    int root = 0;
    std::map<int, int> leafRows;
};
StoreLayout layoutOf(const std::string& path, const std::string& bytes) {
    StoreLayout l;
    l.pageSize = (uint8_t(bytes[16]) << 8) | uint8_t(bytes[17]);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'data'", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) l.root = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    for (size_t at = l.pageSize; at + l.pageSize <= bytes.size(); at += l.pageSize)
        if (bytes[at] == 0x0D)
            l.leafRows[int(at / l.pageSize) + 1] = (uint8_t(bytes[at + 3]) << 8) | uint8_t(bytes[at + 4]);
    return l;
}

// The rows on the table's leaf pages that `damaged` left byte for byte as they were in `good`.
int rowsOnUndamagedLeaves(const StoreLayout& l, const std::string& good, const std::string& damaged) {
    int rows = 0;
    for (auto [page, cells] : l.leafRows) {
        const size_t at = size_t(page - 1) * l.pageSize;
        if (damaged.size() >= at + l.pageSize && damaged.compare(at, l.pageSize, good, at, l.pageSize) == 0)
            rows += cells;
    }
    return rows;
}

int countKept(UserDefault* ud) {
    int kept = 0;
    for (int i = 0; i < kFixtureRows; ++i) kept += ud->getStringForKey(fixtureKey(i).c_str(), "") == fixtureValue(i);
    return kept;
}

Opened openInChild(const std::string& dir, bool asOtherUser) {
    Opened o;
    int fds[2];
    if (pipe(fds) != 0) return o;
    UserDefault::destroyInstance();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(60);  // a store that blocks (a FIFO opened as a file) fails the case instead of hanging
        if (asOtherUser && geteuid() == 0) {
            const uid_t nobody = 65534;
            std::error_code ec;
            for (const auto& e : fs::recursive_directory_iterator(dir, ec)) lchown(e.path().c_str(), nobody, nobody);
            lchown(dir.c_str(), nobody, nobody);
            if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
        }
        std::string out;
        {
            FILE* err = std::tmpfile();
            FILE* sink = std::tmpfile();
            out += std::to_string(SaveInspector::print(dir, sink, err)) + "\n";
            std::rewind(err);
            char line[512] = {};
            if (!std::fgets(line, sizeof line, err)) line[0] = 0;
            out += std::string(line).substr(0, std::strcspn(line, "\n")) + "\n";
        }
        testsupport::LogCapture log;
        UserDefault::setStoreDirectory(dir);
        UserDefault* ud = UserDefault::getInstance();
        out += std::to_string(ud->isPersistent()) + "\n" + std::to_string(countKept(ud)) + "\n";
        // Saved again, each of them, as play would; then the next launch.
        ud->beginBatch();
        for (int i = 0; i < kFixtureRows; ++i) ud->setStringForKey(fixtureKey(i).c_str(), fixtureValue(i));
        ud->commitBatch();
        ud->setStringForKey("after", "saved");
        UserDefault::destroyInstance();
        ud = UserDefault::getInstance();
        out += std::to_string(countKept(ud)) + "\n" + std::to_string(ud->getStringForKey("after") == "saved") + "\n";
        UserDefault::destroyInstance();
        out += log.all();
        ssize_t ignored = write(fds[1], out.data(), out.size());
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        o.noOtherUser = true;
        return o;
    }
    std::istringstream in(text);
    std::string line;
    auto next = [&] { return std::getline(in, line) ? line : std::string("-1"); };
    o.inspector = std::stoi(next());
    o.inspectorErr = next();
    o.persistent = next() == "1";
    o.kept = std::stoi(next());
    o.keptAfterSave = std::stoi(next());
    o.saveSurvived = next() == "1";
    for (std::string l; std::getline(in, l);) o.log += l + "\n";
    return o;
}

}  // namespace

// Each kind of damage a player's disk can do to a save, and what the inspector and the game make
// of it. Damage keeps the original aside untouched and recovers every row it still can; a store
// the game cannot reach is never set aside or changed.
TEST_F(UserDefaultTest, DamagedStoresTable) {
    const std::string store = dir / UserDefault::kFileName;
    {
        UserDefault* ud = UserDefault::getInstance();
        for (int i = 0; i < kFixtureRows; ++i) ud->setStringForKey(fixtureKey(i).c_str(), fixtureValue(i));
        UserDefault::destroyInstance();
    }
    const std::string good = testsupport::readFile(store);
    ASSERT_GT(good.size(), 4096u);

    const StoreLayout layout = layoutOf(store, good);
    ASSERT_GT(layout.leafRows.size(), 3u) << "the fixture should span several leaf pages";
    ASSERT_EQ(layout.leafRows.count(layout.root), 0u) << "the fixture's table root should be an interior page";
    auto zeroPage = [&](const std::string& p, int page) {
        std::string b = good;
        std::fill(b.begin() + std::ptrdiff_t((page - 1) * layout.pageSize),
                  b.begin() + std::ptrdiff_t(page * layout.pageSize), '\0');
        testsupport::writeFile(p, b);
    };
    const int someLeaf = std::next(layout.leafRows.begin())->first;

    enum Expect { Recovers, Fresh, Unreachable, ReadOnly, NotAFolder };
    constexpr int kUndamagedLeaves = -2;  // at least every row on a leaf page the damage left alone
    struct Case {
        const char* name;
        std::function<void(const std::string& where)> damage;
        Expect expect;
        int inspector;  // its exit status
        const char* inspectorSays;
        int kept;  // -1: whatever can be read
        bool asOtherUser = false;
        const char* logSays = nullptr;  // Fresh: the one line the game says, or nothing
    } cases[] =
        {
            {"one byte short", [&](const std::string& p) { fs::resize_file(p, good.size() - 1); }, Recovers, 1,
             "damaged", kFixtureRows},
            {"half", [&](const std::string& p) { fs::resize_file(p, good.size() / 2); }, Recovers, 1, "damaged",
             kUndamagedLeaves},
            {"header",
             [&](const std::string& p) { testsupport::writeFile(p, std::string(100, '\x5a') + good.substr(100)); },
             Recovers, 1, "damaged", kFixtureRows},
            {"table root zeroed", [&](const std::string& p) { zeroPage(p, layout.root); }, Recovers, 1, "damaged",
             kFixtureRows},
            {"a leaf zeroed", [&](const std::string& p) { zeroPage(p, someLeaf); }, Recovers, 1, "damaged",
             kFixtureRows - layout.leafRows.at(someLeaf)},
            {"30 bit flips",
             [&](const std::string& p) {
        std::string b = good;
        std::mt19937 flips(7);
        for (int i = 0; i < 30; ++i) {
            size_t at = 100 + flips() % (b.size() - 100);
            b[at] = char(b[at] ^ (1 << (flips() % 8)));
        }
        testsupport::writeFile(p, b);
             },
             Recovers, 1, "damaged", kUndamagedLeaves},
            {"0 bytes", [&](const std::string& p) { testsupport::writeFile(p, std::string()); }, Fresh, 1,
             "empty (0 bytes)", 0, false, "is empty (0 bytes)"},
            {"directory",
             [&](const std::string& p) {
        fs::remove(p);
        fs::create_directory(p);
             },
             Unreachable, 1, "unreadable", 0},
      {"FIFO",
       [&](const std::string& p) {
        fs::remove(p);
        mkfifo(p.c_str(), 0644);
       },
       Unreachable, 1, "not a regular file", 0},
        {"link to /dev/zero",
         [&](const std::string& p) {
        fs::remove(p);
        fs::create_symlink("/dev/zero", p);
         },
         Unreachable, 1, "not a regular file", 0},
        {"folder is a file",
         [&](const std::string& p) {
        fs::remove_all(fs::path(p).parent_path());
        testsupport::writeFile(fs::path(p).parent_path().string(), std::string("in the way"));
         },
         NotAFolder, 1, "not a folder", 0},
        {"dangling link",
         [&](const std::string& p) {
        fs::remove(p);
        fs::create_symlink(p + ".moved", p);
         },
         Fresh, 0, "", 0},
        {"unreadable", [&](const std::string& p) { chmod(p.c_str(), 0); }, Unreachable, 1, "unreadable", 0, true},
        {"read-only dir", [&](const std::string& p) { chmod(fs::path(p).parent_path().c_str(), 0555); }, ReadOnly, 0,
         "", kFixtureRows, true},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir caseDir;
        const std::string path = caseDir / UserDefault::kFileName;
        testsupport::writeFile(path, good);
        c.damage(path);
        if (c.expect == NotAFolder) {
            Opened o = openInChild(caseDir.path(), false);
            EXPECT_EQ(o.inspector, c.inspector) << o.inspectorErr;
            EXPECT_NE(o.inspectorErr.find(c.inspectorSays), std::string::npos) << o.inspectorErr;
            EXPECT_FALSE(o.persistent) << o.log;
            EXPECT_NE(o.log.find("playing with defaults"), std::string::npos) << o.log;
            EXPECT_EQ(std::count(o.log.begin(), o.log.end(), '\n'), 2)
                << "one line for each of the two opens: " << o.log;
            const fs::path folder = fs::path(path).parent_path();
            EXPECT_EQ(testsupport::readFile(folder.string()), "in the way");
            fs::remove(folder);
            fs::create_directory(folder);
            continue;
        }
        std::vector<std::string> before;
        for (const auto& e : fs::directory_iterator(caseDir.path())) before.push_back(e.path().filename().string());
        const std::string damagedBytes = fs::is_regular_file(path) ? testsupport::readFile(path) : "";

        Opened o = openInChild(caseDir.path(), c.asOtherUser);
        if (o.noOtherUser) {
            std::printf("skipped \"%s\": running as root and cannot switch to another user, whom permissions bind\n",
                        c.name);
            continue;
        }
        chmod(caseDir.path().c_str(), 0755);
        if (fs::is_regular_file(fs::symlink_status(path))) chmod(path.c_str(), 0644);  // never through a link
        EXPECT_EQ(o.inspector, c.inspector) << o.inspectorErr;
        EXPECT_NE(o.inspectorErr.find(c.inspectorSays), std::string::npos) << o.inspectorErr;
        if (c.kept >= 0) {
            EXPECT_EQ(o.kept, c.kept) << o.log;
        } else if (c.kept == kUndamagedLeaves) {
            EXPECT_GE(o.kept, rowsOnUndamagedLeaves(layout, good, damagedBytes)) << o.log;
        }

        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(caseDir.path()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) aside.push_back(e.path().string());
        switch (c.expect) {
        case Recovers:
            // Recovered rows stay through the next save and launch: nothing is reset later.
            EXPECT_TRUE(o.persistent) << o.log;
            EXPECT_TRUE(o.saveSurvived) << o.log;
            EXPECT_EQ(o.keptAfterSave, kFixtureRows) << o.log;
            ASSERT_EQ(aside.size(), 1u) << o.log;
            EXPECT_EQ(testsupport::readFile(aside[0]), damagedBytes);
            // Bit flips may leave a row readable with a wrong value: recovered, but not kept.
            if (c.kept >= 0) {
                EXPECT_TRUE(o.log.find("recovered " + std::to_string(o.kept) + " entries") != std::string::npos)
                    << o.log;
            }
            EXPECT_EQ(std::count(o.log.begin(), o.log.end(), '\n'), 1) << o.log;
            break;
        case Fresh:
            EXPECT_TRUE(o.persistent) << o.log;
            EXPECT_TRUE(o.saveSurvived) << o.log;
            EXPECT_TRUE(aside.empty());
            if (c.logSays) {
                EXPECT_NE(o.log.find(c.logSays), std::string::npos) << o.log;
                EXPECT_EQ(std::count(o.log.begin(), o.log.end(), '\n'), 1) << o.log;
            } else {
                EXPECT_EQ(o.log, "");
            }
            break;
        case NotAFolder: break;
        case Unreachable:
        case ReadOnly:
            EXPECT_FALSE(o.persistent) << o.log;
            EXPECT_TRUE(aside.empty());
            EXPECT_NE(o.log.find(c.expect == ReadOnly ? "playing from its saved values" : "playing with defaults"),
                      std::string::npos)
                << o.log;
            if (!damagedBytes.empty()) {
                EXPECT_EQ(testsupport::readFile(path), damagedBytes);
            }
            std::vector<std::string> after;
            for (const auto& e : fs::directory_iterator(caseDir.path())) after.push_back(e.path().filename().string());
            EXPECT_EQ(after, before);
            break;
        }
    }
}

// Another program holding the store's write lock: each write waits only a few milliseconds
// (before, every write waited two seconds on the main thread), the game reads its own writes,
// says so once, and the writes reach the file on a later frame once the lock is gone.
TEST_F(UserDefaultTest, ALockedStoreHoldsUpNoFrameAndGetsItsWritesLater) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setStringForKey("k", "before");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(UserDefault::getInstance()->getFilePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    testsupport::LogCapture log;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) ud->setStringForKey("k", std::to_string(i));
    for (int frame = 0; frame < 3 * UserDefault::kRetryFrames; ++frame) UserDefault::retryPendingWrites();
    // A generous bound: one write of the old wait took longer than all of these together.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(ud->getStringForKey("k"), "19");
    EXPECT_EQ(ud->pendingWrites(), 1u);
    EXPECT_EQ(
        std::count_if(log.lines.begin(), log.lines.end(),
                      [](const std::string& l) { return l.find("is locked by another program") != std::string::npos; }),
        1)
        << log.all();

    // The inspector reads the committed state meanwhile, without calling it damage.
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(SaveInspector::print(dir.path(), out, err), 0);
    std::rewind(out);
    char line[64] = {};
    EXPECT_TRUE(std::fgets(line, sizeof line, out));
    EXPECT_STREQ(line, "k\tbefore\n");
    std::fclose(out);
    std::fclose(err);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (int frame = 0; frame < UserDefault::kRetryFrames; ++frame) UserDefault::retryPendingWrites();
    EXPECT_EQ(ud->pendingWrites(), 0u);
    EXPECT_TRUE(log.contains("can be written again")) << log.all();
    std::map<std::string, std::string> all;
    std::string error;
    ASSERT_TRUE(UserDefault::readAll(dir.path(), all, error)) << error;
    EXPECT_EQ(all.at("k"), "19");
}

// A program holding the whole file (exclusive locking): the inspector waits a little and reads
// once it is let go, and one that never lets go is reported as locked, not as damage.
TEST_F(UserDefaultTest, TheInspectorWaitsForALockAndNeverCallsItDamage) {
    UserDefault::getInstance()->setStringForKey("k", "v");
    const std::string path = UserDefault::getInstance()->getFilePath();
    UserDefault::destroyInstance();
    for (int holdMs : {200, UserDefault::kOpenWaitMs + 500}) {
        SCOPED_TRACE(holdMs);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other,
                               "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                               "INSERT OR REPLACE INTO data VALUES('k', 'v')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);  // an exclusive hold ends with its connection
        });
        std::map<std::string, std::string> all;
        std::string error;
        UserDefault::ReadStatus status = UserDefault::readStore(dir.path(), all, error);
        if (holdMs < UserDefault::kOpenWaitMs) {
            EXPECT_EQ(status, UserDefault::ReadStatus::Ok) << error;
            EXPECT_EQ(all, (std::map<std::string, std::string>{{"k", "v"}}));
        } else {
            EXPECT_EQ(status, UserDefault::ReadStatus::Locked) << error;
            EXPECT_NE(error.find("locked"), std::string::npos) << error;
        }
        release.join();
    }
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
