// Every input a fuzz target once crashed on (tests/data/fuzz/<target>/<file>) is replayed through
// the same code the target runs; each must now be turned away cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Director.h"
#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

TEST(FuzzRegression, EveryRecordedCrashIsHandled) {
    const fs::path root = fs::path(IRONLEAP_TEST_DATA) / "fuzz";
    size_t cases = 0;
    for (const auto& target : fuzztargets::kTargets) {
        fs::path dir = root / target.name;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0);
            ++cases;
        }
    }
    RecordProperty("cases", static_cast<int>(cases));
    engine::Director::destroyInstance();
}
