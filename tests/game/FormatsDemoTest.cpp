// The tile-map and skeleton demos boot headless on the baked resources and draw something.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/resource/Image.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

TEST(FormatsDemo, BothDemosDrawAHeadlessFrame) {
    for (const char* which : {"tilemap", "skeleton"}) {
        testsupport::TempDir tmp;
        const std::string shot = tmp / "demo.png";
        auto r = testsupport::runIronleap(
            {"--demo", which, "--headless", "--frames", "20", "--save", tmp / "save", "--screenshot", shot});
        ASSERT_EQ(r.status, 0) << which << ": " << r.err;
        engine::Image img;
        ASSERT_TRUE(img.initWithImageFile(shot)) << which << ": " << img.getError();
        // Not one flat colour: the map or the actors are there.
        const uint8_t* p = img.getData();
        size_t n = static_cast<size_t>(img.getWidth()) * img.getHeight(), differing = 0;
        for (size_t i = 1; i < n; ++i) differing += p[i * 4] != p[0] || p[i * 4 + 1] != p[1] || p[i * 4 + 2] != p[2];
        EXPECT_GT(differing, n / 50) << which;
    }
    // Any export by its file (the atlas found beside it); a missing one is refused, naming it.
    std::string shot =
        (std::filesystem::temp_directory_path() / ("ironleap_demo_file_" + std::to_string(::getpid()) + ".png"))
            .string();
    auto one =
        testsupport::runIronleap({"--demo", "skeleton", std::string(IRONLEAP_TEST_DATA) + "/skeleton/features.json",
                                  "--headless", "--frames", "5", "--screenshot", shot});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.err.find("features.atlas: 3 animations"), std::string::npos) << one.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
    auto missing =
        testsupport::runIronleap({"--demo", "skeleton", "nowhere.json", "some.atlas", "--headless", "--frames", "5"});
    EXPECT_EQ(missing.status, 2) << missing.err;
    EXPECT_NE(missing.err.find("nowhere.json"), std::string::npos) << missing.err;
    auto bad = testsupport::runIronleap({"--demo", "teapot"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--demo"), std::string::npos) << bad.err;
}
