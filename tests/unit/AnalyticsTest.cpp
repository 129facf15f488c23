// The desktop analytics journal: one JSON line per call in the writable directory, the key from
// the environment or the key file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/resource/FileUtils.h"
#include "host/Analytics.h"
#include "host/DesktopAnalytics.h"
#include "support/TestFiles.h"

using testsupport::readLines;

TEST(DesktopAnalytics, JournalsEveryCallAndReadsTheKeySetting) {
    auto* files = engine::FileUtils::getInstance();
    // The writable path belongs to the shared FileUtils instance, so it is kept here and put back
    // at the end for the tests that follow.
    std::string savedWritable = files->getWritablePath();
    testsupport::TempDir tmp;
    const std::filesystem::path dir = tmp.path();
    files->setWritablePath(dir.string());

    // Cleared first so that a key set in the shell cannot decide the result; with no key file
    // either, the key is empty.
    unsetenv("IRONLEAP_ANALYTICS_KEY");
    EXPECT_EQ(host::Analytics::applicationKey(), "");
    // The spaces and the line break around the key must be trimmed when it is read.
    std::ofstream(dir / "analytics_key.txt") << "  0123456789abcdef01234567 \n";
    EXPECT_EQ(host::Analytics::applicationKey(), "0123456789abcdef01234567");
    // The key file is still there, so this shows that the environment wins over it.
    setenv("IRONLEAP_ANALYTICS_KEY", "fromenv", 1);
    EXPECT_EQ(host::Analytics::applicationKey(), "fromenv");
    unsetenv("IRONLEAP_ANALYTICS_KEY");

    host::Analytics* a = host::Analytics::getInstance();
    a->start("", "KESTRA");
    a->applicationDidEnterBackground();
    a->applicationWillEnterForeground();
    a->event("buy_1_2");
    a->event("die_times", {{"levelId", "5"}, {"chapterId", "2"}}, 0);
    a->event("odd \"id\"\n");
    a->end();
    // Lines must come in call order. The attributes are expected sorted by name, chapterId before
    // levelId although passed the other way round, and the line break in the last id must stay
    // escaped so that the event fills one line.
    EXPECT_EQ(readLines((dir / "analytics.jsonl").string()),
              (std::vector<std::string>{
                  R"({"call":"start","key":"","channel":"KESTRA"})",
                  R"({"call":"background"})",
                  R"({"call":"foreground"})",
                  R"({"call":"event","id":"buy_1_2","label":""})",
                  R"({"call":"event","id":"die_times","attributes":{"chapterId":"2","levelId":"5"},"counter":0})",
                  R"({"call":"event","id":"odd \"id\"\n","label":""})",
                  R"({"call":"end"})",
              }));
    files->setWritablePath(savedWritable);
}
