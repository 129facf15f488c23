// The save inspector reads a store without changing it and shows every entry decoded.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/resource/UserDefault.h"
#include "game/app/SaveInspector.h"
#include "game/data/UserData.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {
struct Printed {
    int status;
    std::string out, err;
};

// Takes over the file: it rewinds past what was just written, reads it all and closes it, which
// also deletes a tmpfile.
std::string slurp(FILE* f) {
    std::rewind(f);
    std::string s;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
}

Printed inspect(const fs::path& dir) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    // Printing has to finish before either stream is read back, so the status is taken first.
    int status = SaveInspector::print(dir.string(), out, err);
    return {status, slurp(out), slurp(err)};
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(SaveInspector, PrintsSortedDecodedEntriesAndRefusesADamagedStore) {
    testsupport::TempDir tmp;
    const fs::path dir = tmp.path();

    // A directory without a store is not an error: status 0 and no output.
    Printed none = inspect(dir);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");

    // Drops any instance left by another test before the directory is switched.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreDirectory(dir.string() + "/");
    UserData* data = UserData::getInstance();
    data->setPassLevel("c1_level1");
    // The total starts from nothing and is not held at zero, so -25 is stored.
    data->addCurrentCoins(-25);
    data->setLastTimeSecond(1700000123);
    data->buyWeaponIndex(0);
    // Both singletons are released before the inspector reads the store, so nothing here still
    // holds it.
    engine::UserDefault::destroyInstance();
    UserData::destroy();

    Printed good = inspect(dir);
    EXPECT_EQ(good.status, 0);
    // Entries come out in byte order of their keys, not in the order written: '%' sorts before the
    // letters.
    EXPECT_EQ(good.out,
              "%ld\t1700000123\n"
              "abcdefg\t-25\n"
              "c1_level1\t1\n"
              "sdfsdfsfb_0..uyfdgfdgdfg\t1\n");

    fs::path store = dir / engine::UserDefault::kFileName;
    {
        // Opening for both reading and writing keeps the existing file, so only its beginning is
        // overwritten and the rest stays.
        std::fstream f(store, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(0);
        f << "this is no database header, just damage";
    }
    // Taken after the damage, so the final comparison shows that a refused store is neither
    // repaired nor rewritten.
    std::string before = bytesOf(store);
    Printed bad = inspect(dir);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("damaged"), std::string::npos) << bad.err;
    EXPECT_EQ(bytesOf(store), before);
}
